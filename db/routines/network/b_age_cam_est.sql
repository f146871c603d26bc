-- b_age_cam_est(code, value, bank): the state or the maximum debt of one agency. value 'A' activates,
-- 'D' deactivates; any other value is the maximum debt, a whole number of digits. bank is the
-- console's own bank (checked against the session).
-- Refused, changing nothing: an unknown agency, one outside the console's sub-tree (esmiag, which
-- counts the bank's own agencies), an empty or not whole amount.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_age_cam_est(IN p_codigo TEXT, IN p_valor TEXT, IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_valor TEXT DEFAULT TRIM(IFNULL(p_valor, ''));
  DECLARE v_texto TEXT DEFAULT CONCAT('b_age_cam_est ', IFNULL(p_codigo, ''), ' ', IFNULL(p_valor, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_age_cam_est', 63);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_codigo = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = TRIM(IFNULL(p_codigo, '')) FOR UPDATE);
  IF IFNULL(p_banca, '') <> v_banca THEN
    SET v_err = 'La banca no corresponde a la sesion';
  ELSEIF v_codigo IS NULL THEN
    SET v_err = 'La agencia no existe';
  ELSEIF esmiag(v_codigo, v_banca) <> 'SI' THEN
    SET v_err = LEFT(CONCAT('La agencia ', v_codigo, ' no pertenece a su red'), 128);
  ELSEIF v_valor NOT IN ('A', 'D') AND NOT v_valor REGEXP '^[0-9]{1,12}$' THEN
    SET v_err = 'La deuda maxima debe ser un numero entero';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  IF v_valor IN ('A', 'D') THEN
    UPDATE agencias_banca SET estado_age = UPPER(v_valor) WHERE codigo_age = v_codigo;
  ELSE
    UPDATE agencias_banca SET max_deuda = CAST(v_valor AS DECIMAL(14,2)) WHERE codigo_age = v_codigo;
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
