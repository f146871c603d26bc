-- The weekly collection routes (ruta_cobrador), one per collector, bank and week ("00".."54", or
-- "99" for a template route).
--
--   b_ruta_dia(list, bank)  internal: '' when a day's list is "no" or collection groups of the bank
--                           (grupo_data "cobranza" "1") joined by "," without blanks; otherwise the
--                           text for the user
--   bl_ruta_cobrador(doc)   the one writer. doc is {"orden", "cobrador", "semana", ..., "usu", "ban",
--                           "tok"}; the caller is checked with b_identidad, and every collector named
--                           must lie in the sub-tree of "ban" (the bank itself included). Orders:
--     agrega    the route of "cobrador" for "ban" and "semana" from the seven days "l" .. "d"
--               (each a group list or "no"); replaces the route that collector, bank and week had
--     elimina   deletes that route
--     copiar99  copies the head bank's template route (week "99" of '0001') of collector
--               "cobrador99" to "cobrador", "ban" and "semana", replacing what was there
--   It answers one row: `e` '1' and `mensaje` the text for the user. One transaction; the call is
--   audited; a refusal raises SQLSTATE '45000'.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_ruta_dia(p_lista TEXT, p_banca TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_resto TEXT DEFAULT IFNULL(p_lista, '');
  DECLARE v_grupo TEXT;
  IF v_resto = 'no' THEN
    RETURN '';
  END IF;
  IF v_resto = '' THEN
    RETURN 'Cada dia lleva grupos de cobranza o "no"';
  END IF;
  WHILE v_resto IS NOT NULL DO
    IF LOCATE(',', v_resto) > 0 THEN
      SET v_grupo = SUBSTRING_INDEX(v_resto, ',', 1), v_resto = SUBSTRING(v_resto, LOCATE(',', v_resto) + 1);
    ELSE
      SET v_grupo = v_resto, v_resto = NULL;
    END IF;
    IF v_grupo = '' OR v_grupo REGEXP '[[:space:]]' OR NOT EXISTS (
         SELECT 1 FROM grupos_agencias WHERE grupo = v_grupo AND banca = p_banca
            AND exjs(grupo_data, 'cobranza') = '1') THEN
      RETURN LEFT(CONCAT('El grupo "', v_grupo, '" no es un grupo de cobranza de su banca'), 200);
    END IF;
  END WHILE;
  RETURN '';
END$$

CREATE OR REPLACE PROCEDURE bl_ruta_cobrador(IN p_json LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_orden, v_cob, v_semana, v_cob99, v_usu, v_ban, v_tok TEXT DEFAULT '';
  DECLARE v_l, v_m, v_x, v_j, v_v, v_s, v_d TEXT DEFAULT '';
  DECLARE v_texto TEXT DEFAULT 'bl_ruta_cobrador';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_msg VARCHAR(200) DEFAULT '';
  DECLARE v_codigo, v_dueno VARCHAR(10);
  DECLARE v_n INT DEFAULT 0;
  DECLARE v_ruta LONGTEXT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('bl_ruta_cobrador', 35);
  IF p_json IS NULL OR NOT JSON_VALID(p_json) THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'Los datos de la ruta no son validos');
  END IF;
  IF JSON_TYPE(p_json) <> 'OBJECT' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'Los datos de la ruta no son validos');
  END IF;
  SET v_orden = IFNULL(JSON_VALUE(p_json, '$.orden'), ''),
      v_cob = TRIM(IFNULL(JSON_VALUE(p_json, '$.cobrador'), '')),
      v_semana = TRIM(IFNULL(JSON_VALUE(p_json, '$.semana'), '')),
      v_cob99 = TRIM(IFNULL(JSON_VALUE(p_json, '$.cobrador99'), '')),
      v_usu = IFNULL(JSON_VALUE(p_json, '$.usu'), ''),
      v_ban = IFNULL(JSON_VALUE(p_json, '$.ban'), ''),
      v_tok = IFNULL(JSON_VALUE(p_json, '$.tok'), ''),
      v_l = IFNULL(JSON_VALUE(p_json, '$.l'), ''),
      v_m = IFNULL(JSON_VALUE(p_json, '$.m'), ''),
      v_x = IFNULL(JSON_VALUE(p_json, '$.x'), ''),
      v_j = IFNULL(JSON_VALUE(p_json, '$.j'), ''),
      v_v = IFNULL(JSON_VALUE(p_json, '$.v'), ''),
      v_s = IFNULL(JSON_VALUE(p_json, '$.s'), ''),
      v_d = IFNULL(JSON_VALUE(p_json, '$.d'), '');
  SET v_texto = CONCAT('bl_ruta_cobrador ', v_orden, ' cobrador=', v_cob, ' semana=', v_semana,
                       CASE v_orden
                         WHEN 'agrega' THEN CONCAT(' l=', v_l, ' m=', v_m, ' x=', v_x, ' j=', v_j, ' v=', v_v,
                                                   ' s=', v_s, ' d=', v_d)
                         WHEN 'copiar99' THEN CONCAT(' origen=', v_cob99)
                         ELSE '' END);

  START TRANSACTION;
  SET v_err = b_identidad(v_usu, v_ban, v_tok, '', 35);
  IF v_err = '' AND v_orden NOT IN ('agrega', 'elimina', 'copiar99') THEN
    SET v_err = 'Orden no reconocida';
  END IF;
  IF v_err = '' AND NOT (v_semana REGEXP '^[0-9][0-9]$' AND (v_semana <= '54' OR v_semana = '99')) THEN
    SET v_err = 'La semana debe ir de 00 a 54, o ser 99';
  END IF;
  IF v_err = '' THEN
    SELECT COUNT(*), MAX(codigo_cob), MAX(codigo_ban) INTO v_n, v_codigo, v_dueno
      FROM cobrador_banca WHERE codigo_cob = v_cob;
    IF v_n = 0 THEN
      SET v_err = 'El cobrador no existe';
    ELSEIF NOT b_subarbol(v_dueno, v_ban) THEN
      SET v_err = 'El cobrador no pertenece a su red';
    END IF;
  END IF;
  IF v_err = '' AND v_orden = 'agrega' THEN
    SET v_err = b_ruta_dia(v_l, v_ban);
    IF v_err = '' THEN SET v_err = b_ruta_dia(v_m, v_ban); END IF;
    IF v_err = '' THEN SET v_err = b_ruta_dia(v_x, v_ban); END IF;
    IF v_err = '' THEN SET v_err = b_ruta_dia(v_j, v_ban); END IF;
    IF v_err = '' THEN SET v_err = b_ruta_dia(v_v, v_ban); END IF;
    IF v_err = '' THEN SET v_err = b_ruta_dia(v_s, v_ban); END IF;
    IF v_err = '' THEN SET v_err = b_ruta_dia(v_d, v_ban); END IF;
  END IF;
  IF v_err = '' AND v_orden = 'elimina' AND NOT EXISTS (
       SELECT 1 FROM ruta_cobrador WHERE codigo_cob = v_codigo AND codigo_ban = v_ban AND semana = v_semana) THEN
    SET v_err = 'El cobrador no tiene ruta en esa semana';
  END IF;
  IF v_err = '' AND v_orden = 'copiar99' THEN
    SET v_ruta = (SELECT ruta_data FROM ruta_cobrador WHERE codigo_cob = v_cob99 AND codigo_ban = '0001' AND semana = '99');
    IF v_ruta IS NULL THEN
      SET v_err = 'El cobrador origen no tiene ruta modelo (semana 99) en la banca principal';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;

  CASE v_orden
    WHEN 'agrega' THEN
      INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data)
      VALUES (v_codigo, v_ban, v_semana, JSON_OBJECT('l', v_l, 'm', v_m, 'x', v_x, 'j', v_j, 'v', v_v, 's', v_s, 'd', v_d))
      ON DUPLICATE KEY UPDATE ruta_data = VALUES(ruta_data);
      SET v_msg = 'Ruta guardada';
    WHEN 'elimina' THEN
      DELETE FROM ruta_cobrador WHERE codigo_cob = v_codigo AND codigo_ban = v_ban AND semana = v_semana;
      SET v_msg = 'Ruta eliminada';
    WHEN 'copiar99' THEN
      INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data)
      VALUES (v_codigo, v_ban, v_semana, v_ruta)
      ON DUPLICATE KEY UPDATE ruta_data = VALUES(ruta_data);
      SET v_msg = 'Ruta copiada';
  END CASE;
  CALL b_auditar('', v_ban, v_usu, v_texto);
  COMMIT;
  SELECT '1' AS e, v_msg AS mensaje;
END$$

DELIMITER ;
