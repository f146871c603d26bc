-- b_lot_ord(code, position): the lottery order's save, one call per lottery. Sets posicion, the
-- display order every lottery list follows, of the lottery named by the code (compared without regard
-- to case, as the order form sends it upper-cased). The position is a whole number of at least 0. The
-- catalogue is the whole bank's: only the head office orders it.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_lot_ord(IN p_codigo TEXT, IN p_posicion TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_lot_ord', 25);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_codigo = TRIM(IFNULL(p_codigo, '')), p_posicion = TRIM(IFNULL(p_posicion, ''));
  SET v_texto = CONCAT('b_lot_ord ', p_codigo, ' posicion=', p_posicion);
  START TRANSACTION;
  IF v_banca <> '0001' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Solo la banca central puede organizar las loterias');
  END IF;
  IF p_posicion NOT REGEXP '^[0-9]{1,6}$' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La posicion debe ser un numero mayor o igual a 0');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM loterias_banca2 WHERE codigo_lot = p_codigo) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, CONCAT('La loteria ', LEFT(p_codigo, 40), ' no existe'));
  END IF;
  UPDATE loterias_banca2 SET posicion = CAST(p_posicion AS UNSIGNED) WHERE codigo_lot = p_codigo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
