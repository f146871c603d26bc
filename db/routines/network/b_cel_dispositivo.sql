-- b_cel_dispositivo(login, type, owner, phone, device id, operation, token) -> '1' done, '0' refused
-- or failed.
--   'A' adds a device to an existing mobile user (the id is not read): the type as sent, up to two
--       characters ('0' when none was chosen), owner and phone as sent, possibly empty.
--   'E' deletes the user's device of that id (type, owner and phone are not read).
-- Only the head bank manages mobile devices; the session's user needs right 72. The console sends
-- the literal text 'token' as the last argument. Every call is audited with its answer.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_cel_dispositivo(p_usuario TEXT, p_tipo TEXT, p_propietario TEXT, p_numero TEXT,
                                             p_id TEXT, p_operacion TEXT, p_token TEXT) RETURNS VARCHAR(1) CHARSET ascii
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usuario TEXT DEFAULT TRIM(IFNULL(p_usuario, ''));
  DECLARE v_tipo TEXT DEFAULT TRIM(IFNULL(p_tipo, ''));
  DECLARE v_propietario TEXT DEFAULT TRIM(IFNULL(p_propietario, ''));
  DECLARE v_numero TEXT DEFAULT TRIM(IFNULL(p_numero, ''));
  DECLARE v_id TEXT DEFAULT TRIM(IFNULL(p_id, ''));
  DECLARE v_op TEXT DEFAULT TRIM(IFNULL(p_operacion, ''));
  DECLARE v_texto TEXT;
  DECLARE v_banca VARCHAR(10);
  DECLARE v_operador VARCHAR(30);
  DECLARE v_err VARCHAR(200) DEFAULT '';

  IF b_sesion_ok('b_cel_dispositivo', 72) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), CONCAT('b_cel_dispositivo ', v_op, ' ', v_usuario),
                           b_sesion_ok('b_cel_dispositivo', 72));
    RETURN '0';
  END IF;
  SET v_banca = b_sesion_banca(), v_operador = b_sesion_usuario();
  IF v_tipo = '' THEN
    SET v_tipo = '0';
  END IF;
  SET v_texto = IF(v_op = 'E', CONCAT('b_cel_dispositivo E ', v_usuario, ' id=', v_id),
                   CONCAT('b_cel_dispositivo ', v_op, ' ', v_usuario, ' tipo=', v_tipo, ' propietario=',
                          v_propietario, ' numero=', v_numero));

  IF v_banca <> '0001' THEN
    SET v_err = 'Solo la banca principal administra los dispositivos moviles';
  ELSEIF BINARY v_op NOT IN ('A', 'E') THEN
    SET v_err = 'Operacion desconocida';
  ELSEIF v_op = 'A' AND NOT EXISTS (SELECT 1 FROM b_cel_usu WHERE usuario = v_usuario FOR UPDATE) THEN
    SET v_err = 'El usuario no existe';
  ELSEIF v_op = 'A' AND (CHAR_LENGTH(v_tipo) > 2 OR CHAR_LENGTH(v_propietario) > 100 OR CHAR_LENGTH(v_numero) > 30) THEN
    SET v_err = 'Datos del dispositivo demasiado largos';
  ELSEIF v_op = 'A' AND NOT b_texto_linea(CONCAT_WS('', v_tipo, v_propietario, v_numero)) THEN
    SET v_err = b_texto_mensaje('Los datos del dispositivo', CONCAT_WS('', v_tipo, v_propietario, v_numero));
  ELSEIF v_op = 'E' AND (NOT v_id REGEXP '^[0-9]{1,10}$' OR NOT EXISTS (
           SELECT 1 FROM b_celulares WHERE id_disp = CAST(v_id AS UNSIGNED) AND usuario = v_usuario FOR UPDATE)) THEN
    SET v_err = 'El dispositivo no existe';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(v_banca, v_operador, v_texto, v_err);
    RETURN '0';
  END IF;

  IF v_op = 'A' THEN
    INSERT INTO b_celulares (usuario, tipo, propietario, numero)
    SELECT usuario, v_tipo, v_propietario, v_numero FROM b_cel_usu WHERE usuario = v_usuario;
    SET v_texto = CONCAT(v_texto, ' id=', LAST_INSERT_ID());
  ELSE
    DELETE FROM b_celulares WHERE id_disp = CAST(v_id AS UNSIGNED) AND usuario = v_usuario;
  END IF;
  CALL b_auditar('', v_banca, v_operador, v_texto);
  RETURN '1';
END$$

DELIMITER ;
