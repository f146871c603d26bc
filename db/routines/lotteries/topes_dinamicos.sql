-- Dynamic limits (b_topes_dinamicos): adding rules and the three ways of deleting them.
--
--   b_top_dina_agre(receiver, ids, minutes, kind, percentage): one rule per lottery of the id list
--     (each id followed by ','; ids joined without their ',' are read three characters at a time;
--     ids of no lottery are skipped) for the receiver ('0001' the whole bank). The minutes are a whole
--     number from 1 to 1440, the percentage an amount from 0 to 100 with at most two
--     decimals (the amount rule, importes.sql), the kind 'RM' (the rule limits the
--     sub-banks) or 'AM' (the agencies). A rule already there for the same receiver, lottery, kind and
--     minutes takes the new percentage and today's date; otherwise a row is added with fecha today.
--   b_top_dina_bor(receiver, lottery, id): ('', '', id) deletes that rule; (receiver, lottery, '0')
--     every rule of that receiver on that lottery code; (receiver, 'TT', 0) every rule of the receiver.
--
-- They run for the signed-in console with the right of "Topes Dinamicos" (68) and reach the whole bank
-- from the head office and the console's own sub-tree from a sub-bank. A refusal changes nothing and
-- is audited; so is every change. Deleting what is no longer there is refused. The receivers are
-- checked as the blocked numbers' are (b_tapados_receptor, b_tapados_alcance in tapados.sql).
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_top_dina_agre(IN p_receptor TEXT, IN p_loterias TEXT, IN p_minutos TEXT,
                                            IN p_tipo TEXT, IN p_porcentaje TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_top_dina_agre', IFNULL(p_receptor, ''), IFNULL(p_loterias, ''),
                                         IFNULL(p_minutos, ''), IFNULL(p_tipo, ''), IFNULL(p_porcentaje, ''));
  DECLARE v_minutos INT;
  DECLARE v_porcentaje DECIMAL(24,10);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_top_dina_agre', 68);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_receptor = TRIM(IFNULL(p_receptor, '')), p_loterias = TRIM(IFNULL(p_loterias, '')),
      p_minutos = TRIM(IFNULL(p_minutos, '')), p_tipo = UPPER(TRIM(IFNULL(p_tipo, ''))),
      p_porcentaje = TRIM(IFNULL(p_porcentaje, ''));
  START TRANSACTION;
  CALL b_tapados_receptor(p_receptor, v_banca, v_usuario, v_texto);
  IF p_porcentaje = '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Ingrese un % del Tope!!!!');
  END IF;
  IF b_importe_mensaje('El % del tope', p_porcentaje, 3, 2, 0) <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, b_importe_mensaje('El % del tope', p_porcentaje, 3, 2, 0));
  END IF;
  SET v_porcentaje = b_importe(p_porcentaje);
  IF v_porcentaje > 100 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El % del tope debe ser un numero entre 0 y 100');
  END IF;
  IF p_minutos = '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Ingrese Los Minutos!!!!');
  END IF;
  IF NOT (p_minutos REGEXP '^[0-9]{1,4}$') OR CAST(p_minutos AS UNSIGNED) NOT BETWEEN 1 AND 1440 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Los minutos deben ser un numero entero entre 1 y 1440');
  END IF;
  SET v_minutos = CAST(p_minutos AS UNSIGNED);
  IF p_tipo NOT IN ('RM', 'AM') THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique si aplica para Receptores o Agencias');
  END IF;

  -- Only a list of ids: the whole-kind codes of the other set arguments name no lottery here.
  IF p_loterias NOT IN ('TT', 'TN', 'TS', 'TA', '4C') THEN
    SET v_filas = (SELECT COUNT(*) FROM loterias_banca2 WHERE b_val_en_conjunto(p_loterias, codigo_lot));
  END IF;
  IF v_filas = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha)
  SELECT p_receptor, codigo_lot, v_minutos, p_tipo, v_porcentaje, hoy()
    FROM loterias_banca2 WHERE b_val_en_conjunto(p_loterias, codigo_lot)
  ON DUPLICATE KEY UPDATE porcentaje = VALUES(porcentaje), fecha = VALUES(fecha);
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' loterias=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_top_dina_bor(IN p_receptor TEXT, IN p_loteria TEXT, IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_top_dina_bor', IFNULL(p_receptor, ''), IFNULL(p_loteria, ''),
                                         IFNULL(p_id, ''));
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_top_dina_bor', 68);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_receptor = TRIM(IFNULL(p_receptor, '')), p_loteria = TRIM(IFNULL(p_loteria, '')),
      p_id = TRIM(IFNULL(p_id, ''));
  START TRANSACTION;
  IF p_receptor = '' AND p_loteria = '' THEN
    -- One rule by its id.
    IF NOT (p_id REGEXP '^[0-9]{1,10}$') THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique el tope a borrar');
    END IF;
    SET p_receptor = (SELECT cod_banca FROM b_topes_dinamicos WHERE id = p_id FOR UPDATE);
    IF p_receptor IS NULL THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'El tope ya no existe');
    END IF;
  ELSEIF p_receptor = '' OR p_loteria = '' OR p_id <> '0' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique el receptor y la loteria a borrar');
  END IF;
  CALL b_tapados_alcance(p_receptor, v_banca, v_usuario, v_texto);

  IF p_loteria = '' THEN
    DELETE FROM b_topes_dinamicos WHERE id = p_id;
  ELSEIF p_loteria = 'TT' THEN
    DELETE FROM b_topes_dinamicos WHERE cod_banca = p_receptor;
  ELSE
    DELETE FROM b_topes_dinamicos WHERE cod_banca = p_receptor AND cod_loteria = p_loteria;
  END IF;
  SET v_filas = ROW_COUNT();
  IF v_filas = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'No hay topes dinamicos para borrar');
  END IF;
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' topes=', v_filas));
  COMMIT;
END$$

DELIMITER ;
