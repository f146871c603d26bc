-- Group maxima (maximo_grupo): a triple and a terminal maximum per lottery for one agency group.
--   maxi_grup_crea(group)                the group's missing rows, one per lottery of the catalogue,
--                                        both maxima 0 (no maximum); a second call adds nothing
--   maxi_grup_copiar(current, source)    the source group's maxima become the current group's
--   maxi_grup_uno(group, lottery, triple, terminal)   one lottery's maxima (the row is added when
--                                        missing); "=" or empty keeps a stored value, one "," with no
--                                        "." is the decimal point
-- The group must belong to the session's bank or a sub-bank below it. At a sub-bank's console a
-- maximum must stay below the sub-bank's own caps (MaxRec; a cap of 0 does not limit), as its console
-- checks before it calls. Anything refused changes nothing.
-- Internal: b_grupo_max_alcance(group) the stored group code when the session reaches it, else NULL;
-- b_grupo_max_tope(value, cap, message, text) refuses a value that reaches a positive cap.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_grupo_max_alcance(p_grupo TEXT) RETURNS VARCHAR(20) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_grupo VARCHAR(20);
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_banca VARCHAR(10) DEFAULT b_sesion_banca();
  SELECT grupo, banca INTO v_grupo, v_dueno FROM grupos_agencias WHERE grupo = p_grupo;
  IF v_grupo IS NULL OR v_banca IS NULL THEN
    RETURN NULL;
  END IF;
  IF v_banca <> '0001' AND NOT b_subarbol(v_dueno, v_banca) THEN
    RETURN NULL;
  END IF;
  RETURN v_grupo;
END$$

CREATE OR REPLACE PROCEDURE b_grupo_max_tope(IN p_valor DECIMAL(14,4), IN p_tope BIGINT, IN p_mensaje TEXT,
                                             IN p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  IF p_valor IS NOT NULL AND IFNULL(p_tope, 0) > 0 AND p_valor >= p_tope THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), p_texto, p_mensaje);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE maxi_grup_crea(IN p_grupo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('maxi_grup_crea ', IFNULL(p_grupo, ''));
  DECLARE v_grupo VARCHAR(20);
  DECLARE v_creadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('maxi_grup_crea', 34);
  START TRANSACTION;
  SET v_grupo = b_grupo_max_alcance(p_grupo);
  IF v_grupo IS NULL THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'El grupo no pertenece a su banca');
  END IF;
  INSERT INTO maximo_grupo (codigo_Age, codigo_lot)
  SELECT v_grupo, l.codigo_lot
    FROM loterias_banca2 l
   WHERE NOT EXISTS (SELECT 1 FROM maximo_grupo m WHERE m.codigo_Age = v_grupo AND m.codigo_lot = l.codigo_lot);
  SET v_creadas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_creadas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE maxi_grup_copiar(IN p_actual TEXT, IN p_origen TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('maxi_grup_copiar ', IFNULL(p_actual, ''), ' desde ', IFNULL(p_origen, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_actual, v_origen VARCHAR(20);
  DECLARE v_tri, v_ter BIGINT DEFAULT 0;
  DECLARE v_copiadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('maxi_grup_copiar', 34);
  SET v_banca = b_sesion_banca();
  START TRANSACTION;
  SET v_actual = b_grupo_max_alcance(p_actual);
  IF v_actual IS NULL THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'El grupo no pertenece a su banca');
  END IF;
  SET v_origen = b_grupo_max_alcance(p_origen);
  IF v_origen IS NULL THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'El grupo de origen no pertenece a su banca');
  END IF;
  IF v_origen = v_actual THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'El grupo de origen es el mismo');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM maximo_grupo WHERE codigo_Age = v_origen) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'No Existen Datos para Copiar');
  END IF;
  IF v_banca <> '0001' THEN
    SELECT tope_tri, tope_ter INTO v_tri, v_ter FROM MaxRec WHERE codigo_ban = v_banca;
    IF (v_tri > 0 AND EXISTS (SELECT 1 FROM maximo_grupo WHERE codigo_Age = v_origen AND Tope_Tri >= v_tri))
       OR (v_ter > 0 AND EXISTS (SELECT 1 FROM maximo_grupo WHERE codigo_Age = v_origen AND Tope_Ter >= v_ter)) THEN
      CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'Los valores del origen superan los maximos de su banca');
    END IF;
  END IF;
  INSERT INTO maximo_grupo (codigo_Age, codigo_lot, Tope_Tri, Tope_Ter)
  SELECT v_actual, o.codigo_lot, o.Tope_Tri, o.Tope_Ter FROM maximo_grupo o WHERE o.codigo_Age = v_origen
  ON DUPLICATE KEY UPDATE Tope_Tri = VALUES(Tope_Tri), Tope_Ter = VALUES(Tope_Ter);
  SET v_copiadas = (SELECT COUNT(*) FROM maximo_grupo WHERE codigo_Age = v_origen);
  CALL b_auditar('', v_banca, b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_copiadas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE maxi_grup_uno(IN p_grupo TEXT, IN p_loteria TEXT, IN p_triple TEXT, IN p_terminal TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'maxi_grup_uno', p_grupo, p_loteria, 'tri=', p_triple, 'ter=', p_terminal);
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_grupo VARCHAR(20);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_tri, v_ter DECIMAL(14,4);
  DECLARE v_tope_tri, v_tope_ter BIGINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('maxi_grup_uno', 34);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_grupo = b_grupo_max_alcance(p_grupo);
  IF v_grupo IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El grupo no pertenece a su banca');
  END IF;
  SET v_loteria = (SELECT codigo_lot FROM loterias_banca2 WHERE codigo_lot = p_loteria);
  IF v_loteria IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, CONCAT('La loteria ', LEFT(IFNULL(p_loteria, ''), 40), ' no existe'));
  END IF;
  CALL b_val_lee(p_triple, 4, v_banca, v_usuario, v_texto, v_tri);
  CALL b_val_lee(p_terminal, 5, v_banca, v_usuario, v_texto, v_ter);
  IF v_banca <> '0001' THEN
    SELECT tope_tri, tope_ter INTO v_tope_tri, v_tope_ter FROM MaxRec WHERE codigo_ban = v_banca;
    CALL b_grupo_max_tope(v_tri, v_tope_tri, 'Tope Triples ha sobrepasado el limite establecido!!!', v_texto);
    CALL b_grupo_max_tope(v_ter, v_tope_ter, 'Tope Terminales ha sobrepasado el limite establecido!!!', v_texto);
  END IF;
  INSERT INTO maximo_grupo (codigo_Age, codigo_lot, Tope_Tri, Tope_Ter)
  VALUES (v_grupo, v_loteria, IFNULL(v_tri, 0), IFNULL(v_ter, 0))
  ON DUPLICATE KEY UPDATE Tope_Tri = IFNULL(v_tri, Tope_Tri), Tope_Ter = IFNULL(v_ter, Tope_Ter);
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
