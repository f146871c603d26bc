-- B_mensa(sub-bank, type, first day, last day, text) posts a notice for the consoles of the
-- sub-banks (table b_mensajes, which b_vivo shows): for that sub-bank, or for every sub-bank when the
-- code is 'TT'. type 'R' recurrent or '1' once; the days as 'yyyy-mm-dd'; the text at most 150
-- characters. Reached from "Mensajeria Receptores" (rights position 55). Only the head bank posts for
-- every sub-bank; a sub-bank console posts for its own sub-tree, itself included. The code is stored
-- as the network holds it (b_mensa_codigo), so b_vivo finds it. Refuses with SQLSTATE '45000';
-- audits every call under the session's bank and user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE B_mensa(IN p_codigo TEXT, IN p_tipo TEXT, IN p_fecha1 TEXT, IN p_fecha2 TEXT,
                                    IN p_mensaje TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sesion_ban VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_f1, v_f2 DATE;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('B_mensa', 55);
  SET v_sesion_ban = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_codigo = IFNULL(p_codigo, ''), p_tipo = UPPER(IFNULL(p_tipo, '')), p_mensaje = IFNULL(p_mensaje, '');
  SET v_texto = CONCAT('B_mensa receptor=', p_codigo, ' tipo=', p_tipo, ' ', IFNULL(p_fecha1, ''), ' ',
                       IFNULL(p_fecha2, ''), ' mensaje=', LEFT(p_mensaje, 150));
  IF IFNULL(p_fecha1, '') REGEXP '^[1-9][0-9]{3}-(0[1-9]|1[0-2])-[0-9]{2}$'
     AND CAST(RIGHT(p_fecha1, 2) AS UNSIGNED) BETWEEN 1 AND DAY(LAST_DAY(CONCAT(LEFT(p_fecha1, 7), '-01'))) THEN
    SET v_f1 = p_fecha1;
  END IF;
  IF IFNULL(p_fecha2, '') REGEXP '^[1-9][0-9]{3}-(0[1-9]|1[0-2])-[0-9]{2}$'
     AND CAST(RIGHT(p_fecha2, 2) AS UNSIGNED) BETWEEN 1 AND DAY(LAST_DAY(CONCAT(LEFT(p_fecha2, 7), '-01'))) THEN
    SET v_f2 = p_fecha2;
  END IF;
  START TRANSACTION;

  SET v_codigo = IF(p_codigo = 'TT', 'TT', b_mensa_codigo(p_codigo, 'R'));
  IF p_tipo NOT IN ('R', '1') THEN
    SET v_err = 'Tipo de mensaje invalido';
  ELSEIF v_f1 IS NULL OR v_f2 IS NULL THEN
    SET v_err = 'Fecha invalida';
  ELSEIF TRIM(p_mensaje) = '' THEN
    SET v_err = 'El mensaje esta vacio';
  ELSEIF CHAR_LENGTH(p_mensaje) > 150 THEN
    SET v_err = 'El mensaje excede 150 caracteres';
  ELSEIF NOT b_texto_linea(p_mensaje) THEN
    SET v_err = 'El mensaje no admite caracteres de control';
  ELSEIF v_codigo IS NULL THEN
    SET v_err = 'El receptor indicado no existe';
  ELSEIF v_codigo = 'TT' AND v_sesion_ban <> '0001' THEN
    SET v_err = 'Solo la banca central envia mensajes a todos los receptores';
  ELSEIF v_codigo <> 'TT' AND v_sesion_ban <> '0001' AND NOT b_subarbol(v_codigo, v_sesion_ban) THEN
    SET v_err = LEFT(CONCAT('El codigo ', v_codigo, ' no pertenece a su red'), 200);
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_sesion_ban, v_usuario, v_texto, v_err);
  END IF;

  INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES (v_codigo, v_f1, v_f2, p_mensaje, p_tipo);
  CALL b_auditar('', v_sesion_ban, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
