-- Borramen(sub-bank, agency) deletes messages of the agencies' terminals (table mensajes), as the
-- list's "Banca" and "Agencia" name them: (sub-bank, agency) the messages of that agency posted under
-- that sub-bank; (sub-bank, 'TT') every message posted under that sub-bank; ('TT', 'TT') every
-- message. Reached from "Mensajeria Taquillas" (rights position 13). A sub-bank console deletes the
-- messages of an agency of its sub-tree, whoever posted them, and everything posted under a sub-bank
-- of its sub-tree; never everything. Refuses with SQLSTATE '45000'; audits every call with the
-- number of messages deleted.
DELIMITER $$

CREATE OR REPLACE PROCEDURE Borramen(IN p_banca TEXT, IN p_agencia TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sesion_ban VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_n INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('Borramen', 13);
  SET v_sesion_ban = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_banca = IFNULL(p_banca, ''), p_agencia = IFNULL(p_agencia, '');
  SET v_texto = CONCAT('Borramen banca=', p_banca, ' agencia=', p_agencia);
  START TRANSACTION;

  IF p_banca = '' OR p_agencia = '' THEN
    SET v_err = 'Indique el receptor y la agencia';
  ELSEIF v_sesion_ban <> '0001' THEN
    IF p_banca = 'TT' AND p_agencia = 'TT' THEN
      SET v_err = 'Solo la banca central borra los mensajes de todos los receptores';
    ELSEIF p_agencia <> 'TT' THEN
      SET v_dueno = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = b_mensa_codigo(p_agencia, 'A'));
      IF v_dueno IS NULL OR NOT b_subarbol(v_dueno, v_sesion_ban) THEN
        SET v_err = LEFT(CONCAT('La agencia ', p_agencia, ' no pertenece a su red'), 200);
      END IF;
    ELSEIF NOT b_subarbol(p_banca, v_sesion_ban) THEN
      SET v_err = LEFT(CONCAT('El codigo ', p_banca, ' no pertenece a su red'), 200);
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_sesion_ban, v_usuario, v_texto, v_err);
  END IF;

  DELETE FROM mensajes
   WHERE (p_banca = 'TT' AND p_agencia = 'TT')
      OR (cod_banca = p_banca AND (p_agencia = 'TT' OR cod_agencia = p_agencia));
  SET v_n = ROW_COUNT();
  CALL b_auditar('', v_sesion_ban, v_usuario, CONCAT(v_texto, ' (', v_n, ' borrados)'));
  COMMIT;
END$$

DELIMITER ;
