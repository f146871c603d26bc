-- Group limits (grupo_tope): b_tope_grupo_mod adds and deletes the limits of a limit group.
--
--   b_tope_grupo_mod(group, lotteries, kind, terminal, triple, minutes, times triple, times terminal,
--                    operation, user, bank, token)
--     'A' writes one row per lottery of the id list (each id followed by ','; ids joined without their
--         ',' are read three characters at a time; ids of no lottery are skipped), kind 'G', replacing
--         the row the group already has on that lottery. The terminal amount is stored in tope_ter and
--         the triple amount in tope_tri. Amounts are read by the amount rule (importes.sql: "10,000"
--         is ten thousand, "12,5" twelve and a half), at most two decimals, none negative or empty; minutes (0..1440) and both counts (0..99) whole numbers; an empty one is 0.
--     'E' with a lottery code deletes the group's row of that lottery; 'E' with 'TT' every row of the
--         group. The other values are not read.
--   The user, bank and token are checked with b_identidad (right 89, "Topes Grupos"); the group must
--   exist and belong to the bank or to a sub-bank below it. One transaction; a refusal changes nothing
--   and raises SQLSTATE '45000' with the text for the user; every call is audited, refusals included.
--   Deleting what is no longer there is refused.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_tope_grupo_mod(IN p_grupo TEXT, IN p_loterias TEXT, IN p_tipo TEXT,
                                             IN p_ter TEXT, IN p_tri TEXT, IN p_minutos TEXT,
                                             IN p_veces_tri TEXT, IN p_veces_ter TEXT, IN p_operacion TEXT,
                                             IN p_usuario TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_tope_grupo_mod', IFNULL(p_grupo, ''), IFNULL(p_loterias, ''),
                                         IFNULL(p_tipo, ''), IFNULL(p_ter, ''), IFNULL(p_tri, ''),
                                         IFNULL(p_minutos, ''), IFNULL(p_veces_tri, ''), IFNULL(p_veces_ter, ''),
                                         IFNULL(p_operacion, ''));
  DECLARE v_err VARCHAR(200);
  DECLARE v_grupo VARCHAR(20);
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_ter, v_tri DECIMAL(24,10);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_tope_grupo_mod', 89);
  SET p_loterias = TRIM(IFNULL(p_loterias, '')), p_tipo = UPPER(TRIM(IFNULL(p_tipo, ''))),
      p_ter = TRIM(IFNULL(p_ter, '')), p_tri = TRIM(IFNULL(p_tri, '')), p_minutos = TRIM(IFNULL(p_minutos, '')),
      p_veces_tri = TRIM(IFNULL(p_veces_tri, '')), p_veces_ter = TRIM(IFNULL(p_veces_ter, '')),
      p_operacion = UPPER(TRIM(IFNULL(p_operacion, '')));
  SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 89);
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;
  START TRANSACTION;
  SELECT grupo, banca INTO v_grupo, v_dueno FROM grupos_agencias WHERE grupo = RTRIM(IFNULL(p_grupo, '')) FOR UPDATE;
  IF v_grupo IS NULL THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'El grupo no existe');
  END IF;
  IF NOT b_subarbol(v_dueno, p_banca) THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'El grupo no pertenece a su red');
  END IF;

  IF p_operacion = 'A' THEN
    IF p_tipo <> 'G' THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'El tipo de tope de grupo no es valido');
    END IF;
    -- The limits by the amount rule, as DECIMAL(14,2) holds them; an empty one is refused (a limit
    -- of 0 is written as 0).
    SET v_err = b_importe_mensaje('El tope de terminales', p_ter, 12, 2, 0);
    IF v_err = '' THEN
      SET v_err = b_importe_mensaje('El tope de triples', p_tri, 12, 2, 0);
    END IF;
    IF v_err <> '' THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
    END IF;
    SET v_ter = b_importe(p_ter), v_tri = b_importe(p_tri);
    IF NOT (p_minutos REGEXP '^[0-9]{0,4}$') OR CAST(IF(p_minutos = '', '0', p_minutos) AS UNSIGNED) > 1440 THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'Los minutos deben ser un numero entero entre 0 y 1440');
    END IF;
    IF NOT (p_veces_tri REGEXP '^[0-9]{0,2}$') THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'Las veces de triples deben ser un numero entero');
    END IF;
    IF NOT (p_veces_ter REGEXP '^[0-9]{0,2}$') THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'Las veces de terminales deben ser un numero entero');
    END IF;
    -- Only a list of ids: the whole-kind codes of the other set arguments name no lottery here.
    IF p_loterias NOT IN ('TT', 'TN', 'TS', 'TA', '4C') THEN
      SET v_filas = (SELECT COUNT(*) FROM loterias_banca2 WHERE b_val_en_conjunto(p_loterias, codigo_lot));
    END IF;
    IF v_filas = 0 THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
    END IF;
    INSERT INTO grupo_tope (cod_grupo, cod_loteria, tipo, tope_tri, tope_ter, minutos, veces_tri, veces_ter)
    SELECT v_grupo, codigo_lot, 'G', v_tri, v_ter, CAST(IF(p_minutos = '', '0', p_minutos) AS UNSIGNED),
           CAST(IF(p_veces_tri = '', '0', p_veces_tri) AS UNSIGNED), CAST(IF(p_veces_ter = '', '0', p_veces_ter) AS UNSIGNED)
      FROM loterias_banca2 WHERE b_val_en_conjunto(p_loterias, codigo_lot)
    ON DUPLICATE KEY UPDATE tipo = VALUES(tipo), tope_tri = VALUES(tope_tri), tope_ter = VALUES(tope_ter),
                            minutos = VALUES(minutos), veces_tri = VALUES(veces_tri), veces_ter = VALUES(veces_ter);
  ELSEIF p_operacion = 'E' THEN
    IF p_loterias = '' THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'Indique la loteria a borrar');
    ELSEIF p_loterias = 'TT' THEN
      DELETE FROM grupo_tope WHERE cod_grupo = v_grupo;
    ELSE
      DELETE FROM grupo_tope WHERE cod_grupo = v_grupo AND cod_loteria = p_loterias;
    END IF;
    SET v_filas = ROW_COUNT();
    IF v_filas = 0 THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, 'No hay topes de grupo para borrar');
    END IF;
  ELSE
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'Operacion no valida');
  END IF;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

DELIMITER ;
