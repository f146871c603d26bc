-- Bmensa(agency, type, first day, last day, text, sub-bank, 'TT') posts a message for the agencies'
-- terminals (table mensajes): one row for the agency, or for every agency of the sub-bank when the
-- agency is 'TT'; sub-bank 'TT' posts it for every sub-bank. type 'R' recurrent or '1' once; the days
-- as 'yyyy-mm-dd'; the text at most 150 characters. The last argument is a fixed 'TT'.
-- Reached from "Mensajeria Taquillas" (rights position 13). Only the head bank posts for every
-- sub-bank; a sub-bank console posts for its own sub-tree, and an agency must lie in the sub-tree of
-- the sub-bank it is posted under. Codes are stored as the network holds them (b_mensa_codigo).
-- Refuses with SQLSTATE '45000'; audits every call under the session's bank and user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE Bmensa(IN p_agencia TEXT, IN p_tipo TEXT, IN p_fecha1 TEXT, IN p_fecha2 TEXT,
                                   IN p_mensaje TEXT, IN p_banca TEXT, IN p_todo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sesion_ban VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_banca, v_agencia, v_dueno VARCHAR(10);
  DECLARE v_f1, v_f2 DATE;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('Bmensa', 13);
  SET v_sesion_ban = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_agencia = IFNULL(p_agencia, ''), p_banca = IFNULL(p_banca, ''), p_tipo = UPPER(IFNULL(p_tipo, '')),
      p_mensaje = IFNULL(p_mensaje, '');
  SET v_texto = CONCAT('Bmensa agencia=', p_agencia, ' banca=', p_banca, ' tipo=', p_tipo, ' ',
                       IFNULL(p_fecha1, ''), ' ', IFNULL(p_fecha2, ''), ' ', IFNULL(p_todo, ''), ' mensaje=',
                       LEFT(p_mensaje, 150));
  IF IFNULL(p_fecha1, '') REGEXP '^[1-9][0-9]{3}-(0[1-9]|1[0-2])-[0-9]{2}$'
     AND CAST(RIGHT(p_fecha1, 2) AS UNSIGNED) BETWEEN 1 AND DAY(LAST_DAY(CONCAT(LEFT(p_fecha1, 7), '-01'))) THEN
    SET v_f1 = p_fecha1;
  END IF;
  IF IFNULL(p_fecha2, '') REGEXP '^[1-9][0-9]{3}-(0[1-9]|1[0-2])-[0-9]{2}$'
     AND CAST(RIGHT(p_fecha2, 2) AS UNSIGNED) BETWEEN 1 AND DAY(LAST_DAY(CONCAT(LEFT(p_fecha2, 7), '-01'))) THEN
    SET v_f2 = p_fecha2;
  END IF;
  START TRANSACTION;

  IF p_banca = 'TT' THEN
    SET v_banca = 'TT';
  ELSE
    SET v_banca = b_mensa_codigo(p_banca, 'R');
  END IF;
  IF p_agencia = 'TT' THEN
    SET v_agencia = 'TT';
  ELSE
    SET v_agencia = b_mensa_codigo(p_agencia, 'A');
    SET v_dueno = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = v_agencia);
  END IF;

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
  ELSEIF v_banca IS NULL THEN
    SET v_err = 'El receptor indicado no existe';
  ELSEIF v_agencia IS NULL THEN
    SET v_err = 'La agencia indicada no existe';
  ELSEIF v_banca = 'TT' AND v_sesion_ban <> '0001' THEN
    SET v_err = 'Solo la banca central envia mensajes a todos los receptores';
  ELSEIF v_banca <> 'TT' AND v_sesion_ban <> '0001' AND NOT b_subarbol(v_banca, v_sesion_ban) THEN
    SET v_err = LEFT(CONCAT('El codigo ', v_banca, ' no pertenece a su red'), 200);
  ELSEIF v_agencia <> 'TT' AND v_banca <> 'TT' AND v_banca <> '0001' AND NOT b_subarbol(v_dueno, v_banca) THEN
    SET v_err = LEFT(CONCAT('La agencia ', v_agencia, ' no pertenece al receptor ', v_banca), 200);
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_sesion_ban, v_usuario, v_texto, v_err);
  END IF;

  INSERT INTO mensajes (cod_banca, cod_agencia, fecha1, fecha2, mensaje, tipo)
  VALUES (v_banca, v_agencia, v_f1, v_f2, p_mensaje, p_tipo);
  CALL b_auditar('', v_sesion_ban, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
