-- b_usu_act(agency, name, login, password, state, horario, tiempo, phone, operator, bank, token)
-- changes an existing agency user (agency and login are its key and do not change). Password 'igual'
-- keeps the stored one; any other non-empty text replaces it, hashed by b_clave_hash. One transaction;
-- the call is audited without the password; a refusal raises SQLSTATE '45000'.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_usu_act(IN p_agencia TEXT, IN p_nombre TEXT, IN p_usuario TEXT, IN p_clave TEXT,
                                      IN p_estado TEXT, IN p_horario TEXT, IN p_tiempo TEXT, IN p_telefono TEXT,
                                      IN p_operador TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200);
  DECLARE v_hay INT DEFAULT 0;
  DECLARE v_igual TINYINT DEFAULT BINARY IFNULL(p_clave, '') = 'igual';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_usu_act', 29);
  SET p_agencia = TRIM(IFNULL(p_agencia, '')), p_usuario = TRIM(IFNULL(p_usuario, '')),
      p_nombre = TRIM(IFNULL(p_nombre, '')), p_telefono = TRIM(IFNULL(p_telefono, ''));
  SET v_texto = CONCAT('b_usu_act ', p_agencia, ' usuario=', p_usuario, ' nombre=', p_nombre,
                       ' estado=', IFNULL(p_estado, ''), ' horario=', IFNULL(p_horario, ''),
                       ' tiempo=', IFNULL(p_tiempo, ''), ' telefono=', p_telefono,
                       IF(v_igual, '', ' (clave nueva)'));
  START TRANSACTION;
  SET v_err = b_usu_age_valida(p_agencia, p_nombre, p_usuario, p_clave, p_estado, p_horario, p_tiempo,
                               p_telefono, p_operador, p_banca, p_token);
  SELECT COUNT(*) INTO v_hay FROM usuarios_agencia WHERE codigo_age = p_agencia AND usuario_age = p_usuario FOR UPDATE;
  IF v_err = '' AND v_hay = 0 THEN
    SET v_err = 'El usuario no existe';
  END IF;
  IF v_err = '' AND IFNULL(p_clave, '') = '' THEN
    SET v_err = 'La clave no puede estar vacia';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_operador, v_texto, v_err);
  END IF;

  UPDATE usuarios_agencia
     SET nombre_user = p_nombre, estado_age = p_estado, horario = p_horario, tiempo = p_tiempo, telefono = p_telefono
   WHERE codigo_age = p_agencia AND usuario_age = p_usuario;
  IF NOT v_igual THEN
    INSERT INTO usuarios_agencia_claves (codigo_age, usuario_age, clave)
    SELECT codigo_age, usuario_age, b_clave_hash(p_clave) FROM usuarios_agencia
     WHERE codigo_age = p_agencia AND usuario_age = p_usuario
    ON DUPLICATE KEY UPDATE clave = VALUES(clave);
  END IF;
  CALL b_auditar('', p_banca, p_operador, v_texto);
  COMMIT;
END$$

DELIMITER ;
