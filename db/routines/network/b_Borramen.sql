-- b_Borramen(sub-bank) deletes the notices for the consoles of that sub-bank (b_mensajes), or every
-- notice when the code is 'TT', together with the record of which consoles saw them
-- (b_mensajes_vistos). Reached from "Mensajeria Receptores" (rights position 55). A sub-bank console
-- deletes the notices of its own sub-tree, itself included; only the head bank deletes every notice.
-- Refuses with SQLSTATE '45000'; audits every call with the number of notices deleted.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_Borramen(IN p_codigo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sesion_ban VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_n INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_Borramen', 55);
  SET v_sesion_ban = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_codigo = IFNULL(p_codigo, '');
  SET v_texto = CONCAT('b_Borramen receptor=', p_codigo);
  START TRANSACTION;

  IF p_codigo = '' THEN
    SET v_err = 'Indique el receptor';
  ELSEIF v_sesion_ban <> '0001' AND p_codigo = 'TT' THEN
    SET v_err = 'Solo la banca central borra los mensajes de todos los receptores';
  ELSEIF v_sesion_ban <> '0001' AND NOT b_subarbol(p_codigo, v_sesion_ban) THEN
    SET v_err = LEFT(CONCAT('El codigo ', p_codigo, ' no pertenece a su red'), 200);
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_sesion_ban, v_usuario, v_texto, v_err);
  END IF;

  DELETE s FROM b_mensajes_vistos s JOIN b_mensajes m ON m.id = s.id_mensaje
   WHERE p_codigo = 'TT' OR m.cod_agencia = p_codigo;
  DELETE FROM b_mensajes WHERE p_codigo = 'TT' OR cod_agencia = p_codigo;
  SET v_n = ROW_COUNT();
  CALL b_auditar('', v_sesion_ban, v_usuario, CONCAT(v_texto, ' (', v_n, ' borrados)'));
  COMMIT;
END$$

DELIMITER ;
