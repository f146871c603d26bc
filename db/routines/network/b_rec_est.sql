-- b_rec_est(code, value, agencies): the state or the maximum debt of a sub-bank.
--   value 'A' activates, 'D' deactivates; with agencies 1 the agencies the sub-bank owns directly
--   (agencias_banca.codigo_ban = code) take the same state. Any other value is the maximum debt, a
--   whole number of digits, for the sub-bank alone.
--   agencies: 0 (the sub-bank alone) or 1.
-- Refuses, changing nothing: an unknown code, the head bank, a code outside the console's sub-tree
-- (a sub-bank console does not change itself), an empty or not whole amount, agencies other than 0/1.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_rec_est(IN p_codigo TEXT, IN p_valor TEXT, IN p_agencias INT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_rec_est ', IFNULL(p_codigo, ''), ' ', IFNULL(p_valor, ''), ' ',
                                      IFNULL(p_agencias, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_valor TEXT DEFAULT TRIM(IFNULL(p_valor, ''));
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_rec_est', 64);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_codigo = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo FOR UPDATE);
  IF v_codigo IS NULL OR v_codigo = '0001' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor no existe');
  END IF;
  IF v_banca <> '0001' AND (v_codigo = v_banca OR NOT b_subarbol(v_codigo, v_banca)) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, LEFT(CONCAT('El codigo ', v_codigo, ' no pertenece a su red'), 128));
  END IF;
  IF p_agencias IS NULL OR p_agencias NOT IN (0, 1) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique 0 (solo el receptor) o 1 (el receptor y sus agencias)');
  END IF;
  IF v_valor IN ('A', 'D') THEN
    UPDATE datos_banca SET estado_ban = UPPER(v_valor) WHERE codigo_ban = v_codigo;
    IF p_agencias = 1 THEN
      UPDATE agencias_banca SET estado_age = UPPER(v_valor) WHERE codigo_ban = v_codigo;
    END IF;
  ELSE
    IF NOT v_valor REGEXP '^[0-9]{1,12}$' THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'La deuda maxima debe ser un numero entero');
    END IF;
    UPDATE datos_banca SET max_deuda = CAST(v_valor AS DECIMAL(14,2)) WHERE codigo_ban = v_codigo;
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
