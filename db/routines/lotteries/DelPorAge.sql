-- DelPorAge02(agency, lottery): deletes the agency's row of that lottery; DelPorAge01(agency): all of
-- the agency's rows. The agency must lie in the session's scope.
DELIMITER $$

CREATE OR REPLACE PROCEDURE DelPorAge02(IN p_agencia TEXT, IN p_loteria TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('DelPorAge02 ', IFNULL(p_agencia, ''), ' ', IFNULL(p_loteria, ''));
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DelPorAge02', 26);
  START TRANSACTION;
  IF NOT b_banca_alcance(p_agencia, b_sesion_banca()) THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'La agencia no pertenece a su banca');
  END IF;
  DELETE FROM porcentaje_agencia WHERE codigo_age = p_agencia AND codigo_lot = p_loteria;
  SET v_filas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE DelPorAge01(IN p_agencia TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('DelPorAge01 ', IFNULL(p_agencia, ''));
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DelPorAge01', 26);
  START TRANSACTION;
  IF NOT b_banca_alcance(p_agencia, b_sesion_banca()) THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'La agencia no pertenece a su banca');
  END IF;
  DELETE FROM porcentaje_agencia WHERE codigo_age = p_agencia;
  SET v_filas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

DELIMITER ;
