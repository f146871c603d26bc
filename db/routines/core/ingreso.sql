-- Sign-in of a console user, read by the console in one SELECT:
--   b_ent_ban(user, password, bank, token) -> 'X' wrong data (unknown user or bank, wrong password,
--     or an installation not authorised for that bank), 'D' user deactivated, 'B' bank deactivated;
--     otherwise the 100-character rights string, '$', the user's name, '$', and the exchange-rate text
--     (setting 'tasa_cambio', empty when unset). 'D' and 'B' are only answered to the right password.
--     A sign-in that gets the rights string opens a session bound to this connection (sesion.sql).
--     Failed sign-ins are counted per user of a bank and per installation token: after
--     'ingreso_fallos_usuario' (or 'ingreso_fallos_equipo') failures within 'ingreso_bloqueo_min'
--     minutes, every sign-in of that user (or at that installation) answers 'X' for that many minutes,
--     right password or not, and each refused attempt is audited.
--   b_usu_dia(user, bank)        earliest date the user may query: today - dia_con days
--   b_usu_dia_cargo(user, bank)  earliest date the user may post charges for: today - dia_cargo days
--   b_usu_cfg(bank, user, n)     digit n of the user's option string configura (n = 1: payment mode)
-- An unknown user gets today from the two date functions and 0 from b_usu_cfg.
DELIMITER $$

-- Counts a failed sign-in for the user and the installation; starts the block of either that reached
-- its limit.
CREATE OR REPLACE PROCEDURE b_ingreso_falla(IN p_ku VARCHAR(120), IN p_kt VARCHAR(120), IN p_banca TEXT,
                                            IN p_usuario TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_min INT DEFAULT b_cfg_entero('ingreso_bloqueo_min', 15);
  INSERT INTO b_ingreso_fallos (clave, fallos, desde) VALUES (p_ku, 1, b_reloj()), (p_kt, 1, b_reloj())
    ON DUPLICATE KEY UPDATE fallos = IF(desde < b_reloj() - INTERVAL v_min MINUTE, 1, fallos + 1),
                            desde = IF(desde < b_reloj() - INTERVAL v_min MINUTE, b_reloj(), desde);
  UPDATE b_ingreso_fallos SET bloqueo = b_reloj() + INTERVAL v_min MINUTE, fallos = 0, desde = b_reloj()
   WHERE (clave = p_ku AND fallos >= b_cfg_entero('ingreso_fallos_usuario', 5))
      OR (clave = p_kt AND fallos >= b_cfg_entero('ingreso_fallos_equipo', 20));
  IF ROW_COUNT() > 0 THEN
    CALL b_auditar('', p_banca, p_usuario, CONCAT('b_ent_ban | ingreso bloqueado ', v_min, ' minutos por intentos fallidos'));
  END IF;
END$$

CREATE OR REPLACE FUNCTION b_ent_ban(p_usuario LONGTEXT, p_clave LONGTEXT, p_banca LONGTEXT,
                                     p_token LONGTEXT) RETURNS VARCHAR(500) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hay TINYINT DEFAULT 1;
  DECLARE v_estado CHAR(1);
  DECLARE v_clave VARCHAR(200);
  DECLARE v_nivel VARCHAR(100);
  DECLARE v_nombre VARCHAR(100);
  DECLARE v_estado_ban CHAR(1);
  DECLARE v_inst VARCHAR(10);
  DECLARE v_ban_clave VARCHAR(10);
  DECLARE v_usu_clave VARCHAR(30);
  DECLARE v_ku VARCHAR(120);
  DECLARE v_kt VARCHAR(120) DEFAULT LEFT(CONCAT('t:', IFNULL(p_token, '')), 120);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_hay = 0;

  CALL b_sin_xa();
  -- The arguments take any length, so that no text is refused by the call itself: no password is longer
  -- than 255 characters, no user, bank or token longer than 100; a longer text is simply wrong (and
  -- counted as a failure under its first 100 characters).
  IF CHAR_LENGTH(p_clave) > 255 THEN
    SET p_clave = NULL;
  END IF;
  IF CHAR_LENGTH(p_usuario) > 100 OR CHAR_LENGTH(p_banca) > 100 OR CHAR_LENGTH(p_token) > 100 THEN
    SET p_usuario = LEFT(p_usuario, 100), p_banca = LEFT(p_banca, 100), p_token = LEFT(p_token, 100), p_clave = NULL;
  END IF;
  -- A connection with a clock of its own would date its failures and its session by it (b_reloj_ajeno).
  IF b_reloj_ajeno() THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, 'b_ent_ban', 'fecha y hora de la conexion ajenas al servidor');
    RETURN 'X';
  END IF;
  SELECT estado_user, clave_ban, nivel_ban, nombre_user, codigo_ban, usuario_ban
    INTO v_estado, v_clave, v_nivel, v_nombre, v_ban_clave, v_usu_clave
    FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario;
  -- The block's key is the user as the look-up found it, so every spelling the look-up takes for the
  -- same user ("0001 ", "JEFE") counts and is blocked together; an unknown user's, as typed up to
  -- its trailing blanks, in capitals.
  SET v_ku = LEFT(CONCAT('u:', IF(v_hay = 1, v_ban_clave, UPPER(RTRIM(IFNULL(p_banca, '')))), '/',
                         IF(v_hay = 1, v_usu_clave, UPPER(RTRIM(IFNULL(p_usuario, ''))))), 120);
  IF EXISTS (SELECT 1 FROM b_ingreso_fallos WHERE clave IN (v_ku, v_kt) AND bloqueo > b_reloj()) THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, 'b_ent_ban', 'ingreso bloqueado por intentos fallidos');
    RETURN 'X';
  END IF;

  IF v_hay = 0 THEN
    -- Spend the same work on an unknown user as on a known one.
    DO b_clave_digest(p_clave, '', b_clave_vueltas());
    CALL b_ingreso_falla(v_ku, v_kt, p_banca, p_usuario);
    RETURN 'X';
  END IF;
  IF NOT b_clave_ok(p_clave, v_clave) THEN
    CALL b_ingreso_falla(v_ku, v_kt, p_banca, p_usuario);
    RETURN 'X';
  END IF;

  SET v_estado_ban = (SELECT estado_ban FROM datos_banca WHERE codigo_ban = p_banca);
  SET v_inst = (SELECT codigo_ban FROM instalaciones WHERE token = p_token AND estado = 'A');
  IF v_estado_ban IS NULL OR v_inst IS NULL OR NOT (v_inst = p_banca OR (v_inst = 'rrrr' AND EXISTS (
        SELECT 1 FROM b_receptores WHERE identificador = p_token AND cod_receptor = p_banca))) THEN
    CALL b_ingreso_falla(v_ku, v_kt, p_banca, p_usuario);
    RETURN 'X';
  END IF;
  DELETE FROM b_ingreso_fallos WHERE clave = v_ku;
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

CREATE OR REPLACE FUNCTION b_usu_dia(p_usuario TEXT, p_banca TEXT) RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN hoy() - INTERVAL IFNULL((SELECT dia_con FROM usuarios_banca
                                   WHERE codigo_ban = p_banca AND usuario_ban = p_usuario), 0) DAY;
END$$

CREATE OR REPLACE FUNCTION b_usu_dia_cargo(p_usuario TEXT, p_banca TEXT) RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN hoy() - INTERVAL IFNULL((SELECT dia_cargo FROM usuarios_banca
                                   WHERE codigo_ban = p_banca AND usuario_ban = p_usuario), 0) DAY;
END$$

CREATE OR REPLACE FUNCTION b_usu_cfg(p_banca TEXT, p_usuario TEXT, p_posicion TEXT)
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
