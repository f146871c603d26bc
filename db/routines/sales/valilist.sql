-- valilist(receiver, lottery, date, option, triple threshold, terminal threshold) -> the control code
-- of a general list of plays about to be printed: the serial of the row it stores in
-- b_listas_emitidas with those parameters, the server's date and time and the session's bank and
-- user, as text. The receiver is "TT" for every sub-bank; the date 'yyyy-mm-dd'; the option "1"
-- triples, "2" all, "3" terminals, "4" four-digit numbers; a receiver is its code, optionally followed by
-- a blank and its name. A caller without the list's right, a receiver outside the session's bank and
-- its sub-tree, or arguments that are no date of the calendar (or a date more than a year after
-- today) or no number, get '' and nothing is stored (the refusal is audited).
DELIMITER $$

CREATE OR REPLACE FUNCTION valilist(p_receptor TEXT, p_loteria TEXT, p_fecha TEXT, p_opcion TEXT,
                                    p_triples TEXT, p_terminales TEXT) RETURNS VARCHAR(20) CHARSET ascii
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('valilist ', IFNULL(p_receptor, ''), ' ', IFNULL(p_loteria, ''), ' ',
                                      IFNULL(p_fecha, ''), ' opcion=', IFNULL(p_opcion, ''), ' triples=',
                                      IFNULL(p_triples, ''), ' terminales=', IFNULL(p_terminales, ''));
  DECLARE v_err VARCHAR(200);
  DECLARE v_fecha DATE;
  DECLARE v_serial BIGINT UNSIGNED;
  DECLARE v_receptor VARCHAR(60);

  IF b_sesion_ok('valilist', 2) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, b_sesion_ok('valilist', 2));
    RETURN '';
  END IF;
  SET v_fecha = IF(IFNULL(p_fecha, '') REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$', b_pre_fecha(p_fecha), NULL);
  SET v_receptor = SUBSTRING_INDEX(TRIM(LEFT(IFNULL(p_receptor, ''), 60)), ' ', 1);
  IF v_receptor = '' OR NOT (v_receptor = 'TT' OR v_receptor = b_sesion_banca()
                             OR b_subarbol(v_receptor, b_sesion_banca())) THEN
    SET v_err = 'Receptor fuera de su red';
  ELSEIF v_fecha IS NULL THEN
    SET v_err = 'Fecha no valida';
  ELSEIF v_fecha > hoy() + INTERVAL 1 YEAR THEN
    SET v_err = 'Fecha no valida: mas de un año despues de hoy';
  ELSEIF NOT IFNULL(p_triples, '') REGEXP '^-?[0-9]{1,12}([.][0-9]*)?$'
      OR NOT IFNULL(p_terminales, '') REGEXP '^-?[0-9]{1,12}([.][0-9]*)?$' THEN
    SET v_err = 'Monto no valido';
  ELSEIF IFNULL(p_opcion, '') NOT IN ('1', '2', '3', '4') THEN
    SET v_err = 'Opcion no valida';
  END IF;
  IF v_err IS NOT NULL THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN '';
  END IF;
  INSERT INTO b_listas_emitidas (receptor, loteria, fecha, opcion, triples, terminales, emitida_fe, emitida_ho,
                                 banca, usuario)
  VALUES (LEFT(IFNULL(p_receptor, ''), 60), LEFT(IFNULL(p_loteria, ''), 20), v_fecha, p_opcion,
          ROUND(CAST(p_triples AS DECIMAL(30,6)), 2), ROUND(CAST(p_terminales AS DECIMAL(30,6)), 2),
          hoy(), ahora(), b_sesion_banca(), b_sesion_usuario());
  SET v_serial = LAST_INSERT_ID();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' serial=', v_serial));
  RETURN CAST(v_serial AS CHAR);
END$$

DELIMITER ;
