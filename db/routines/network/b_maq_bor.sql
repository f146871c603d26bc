-- Removal of a small sales device from the registry (seriales_maq); see b_maq_mod.sql.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_maq_bor(IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('b_maq_bor id=', IFNULL(p_id, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_actual VARCHAR(10);
  DECLARE v_serial VARCHAR(40);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_maq_bor', 38);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  IF IFNULL(p_id, '') REGEXP '^[0-9]{1,10}$' THEN
    SELECT cod_agencia, serial INTO v_actual, v_serial FROM seriales_maq WHERE id = CAST(p_id AS UNSIGNED) FOR UPDATE;
  END IF;
  IF v_actual IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La maquinita no existe');
  END IF;
  IF v_banca <> '0001' AND NOT b_subarbol(cualbanca(v_actual), v_banca) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La agencia no pertenece a su red');
  END IF;
  DELETE FROM seriales_maq WHERE id = CAST(p_id AS UNSIGNED);
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' serial=', v_serial, ' agencia=', v_actual));
  COMMIT;
END$$

DELIMITER ;
