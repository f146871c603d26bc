-- Sign-in of a console user, read by the console in one SELECT:
--   b_ent_ban(user, password, bank, token) -> 'X' wrong data (unknown user or bank, wrong password,
--     or an installation not authorised for that bank), 'D' user deactivated, 'B' bank deactivated;
--     otherwise the 100-character rights string, '$', the user's name, '$', and the exchange-rate text
--     (setting 'tasa_cambio', empty when unset). 'D' and 'B' are only answered to the right password.
--     A sign-in that gets the rights string opens a session bound to this connection (sesion.sql).
--   b_usu_dia(user, bank)        earliest date the user may query: today - dia_con days
--   b_usu_dia_cargo(user, bank)  earliest date the user may post charges for: today - dia_cargo days
--   b_usu_cfg(bank, user, n)     digit n of the user's option string configura (n = 1: payment mode)
-- An unknown user gets today from the two date functions and 0 from b_usu_cfg.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_ent_ban(p_usuario VARCHAR(255), p_clave VARCHAR(255), p_banca VARCHAR(255),
                                     p_token VARCHAR(255)) RETURNS VARCHAR(500) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hay TINYINT DEFAULT 1;
  DECLARE v_estado CHAR(1);
  DECLARE v_clave VARCHAR(200);
  DECLARE v_nivel VARCHAR(100);
  DECLARE v_nombre VARCHAR(100);
  DECLARE v_estado_ban CHAR(1);
  DECLARE v_inst VARCHAR(10);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_hay = 0;

  SELECT estado_user, clave_ban, nivel_ban, nombre_user INTO v_estado, v_clave, v_nivel, v_nombre
    FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario;
  IF v_hay = 0 THEN
    -- Spend the same work on an unknown user as on a known one.
    DO b_clave_digest(p_clave, '', b_clave_vueltas());
    RETURN 'X';
  END IF;
  IF NOT b_clave_ok(p_clave, v_clave) THEN
    RETURN 'X';
  END IF;

  SET v_estado_ban = (SELECT estado_ban FROM datos_banca WHERE codigo_ban = p_banca);
  SET v_inst = (SELECT codigo_ban FROM instalaciones WHERE token = p_token AND estado = 'A');
  IF v_estado_ban IS NULL OR v_inst IS NULL OR NOT (v_inst = p_banca OR (v_inst = 'rrrr' AND EXISTS (
        SELECT 1 FROM b_receptores WHERE identificador = p_token AND cod_receptor = p_banca))) THEN
    RETURN 'X';
  END IF;
  IF v_estado <> 'A' THEN
    RETURN 'D';
  END IF;
  IF v_estado_ban <> 'A' THEN
    RETURN 'B';
  END IF;
  CALL b_sesion_abrir(p_usuario, p_banca, p_token);
  RETURN CONCAT(RPAD(LEFT(IFNULL(v_nivel, ''), 100), 100, '0'), '$', REPLACE(IFNULL(v_nombre, ''), '$', ''), '$',
                IFNULL((SELECT valor FROM cfg_banca WHERE clave = 'tasa_cambio'), ''));
END$$

CREATE OR REPLACE FUNCTION b_usu_dia(p_usuario VARCHAR(255), p_banca VARCHAR(255)) RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN hoy() - INTERVAL IFNULL((SELECT dia_con FROM usuarios_banca
                                   WHERE codigo_ban = p_banca AND usuario_ban = p_usuario), 0) DAY;
END$$

CREATE OR REPLACE FUNCTION b_usu_dia_cargo(p_usuario VARCHAR(255), p_banca VARCHAR(255)) RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN hoy() - INTERVAL IFNULL((SELECT dia_cargo FROM usuarios_banca
                                   WHERE codigo_ban = p_banca AND usuario_ban = p_usuario), 0) DAY;
END$$

CREATE OR REPLACE FUNCTION b_usu_cfg(p_banca VARCHAR(255), p_usuario VARCHAR(255), p_posicion VARCHAR(255))
  RETURNS INT
  READS SQL DATA
BEGIN
  DECLARE v_pos INT DEFAULT IF(p_posicion REGEXP '^[0-9]{1,2}$', CAST(p_posicion AS UNSIGNED), 1);
  DECLARE v_c CHAR(1);
  SET v_c = SUBSTRING((SELECT configura FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario),
                      GREATEST(v_pos, 1), 1);
  RETURN IF(v_c REGEXP '^[0-9]$', CAST(v_c AS UNSIGNED), 0);
END$$

DELIMITER ;
