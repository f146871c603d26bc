-- b_usu_crea(agency, name, login, password, state, horario, tiempo, phone, operator, bank, token)
-- creates an agency user. The login must be new in that agency (the same login in another agency is
-- another user) and the password is required: it is stored hashed by b_clave_hash in the private
-- usuarios_agencia_claves, never in usuarios_agencia. One transaction; the call is audited without the
-- password; a refusal raises SQLSTATE '45000' with the text for the user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_usu_crea(IN p_agencia TEXT, IN p_nombre TEXT, IN p_usuario TEXT, IN p_clave TEXT,
                                       IN p_estado TEXT, IN p_horario TEXT, IN p_tiempo TEXT, IN p_telefono TEXT,
                                       IN p_operador TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200);
  DECLARE v_hay INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_usu_crea', 29);
  SET p_agencia = TRIM(IFNULL(p_agencia, '')), p_usuario = TRIM(IFNULL(p_usuario, '')),
      p_nombre = TRIM(IFNULL(p_nombre, '')), p_telefono = TRIM(IFNULL(p_telefono, ''));
  SET v_texto = CONCAT('b_usu_crea ', p_agencia, ' usuario=', p_usuario, ' nombre=', p_nombre,
                       ' estado=', IFNULL(p_estado, ''), ' horario=', IFNULL(p_horario, ''),
                       ' tiempo=', IFNULL(p_tiempo, ''), ' telefono=', p_telefono);
  START TRANSACTION;
  SET v_err = b_usu_age_valida(p_agencia, p_nombre, p_usuario, p_clave, p_estado, p_horario, p_tiempo,
                               p_telefono, p_operador, p_banca, p_token);
  IF v_err = '' AND (IFNULL(p_clave, '') = '' OR BINARY p_clave = 'igual') THEN
    SET v_err = 'Debe indicar la clave del usuario nuevo';
  END IF;
  SELECT COUNT(*) INTO v_hay FROM usuarios_agencia WHERE codigo_age = p_agencia AND usuario_age = p_usuario FOR UPDATE;
  IF v_err = '' AND v_hay > 0 THEN
    SET v_err = 'Usuario Repetido';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_operador, v_texto, v_err);
  END IF;

  -- The agency's code as its row writes it.
  INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user, estado_age, horario, tiempo, telefono, cod)
  SELECT codigo_age, p_usuario, p_nombre, p_estado, p_horario, p_tiempo, p_telefono, ''
    FROM agencias_banca WHERE codigo_age = p_agencia;
  INSERT INTO usuarios_agencia_claves (codigo_age, usuario_age, clave)
  SELECT codigo_age, p_usuario, b_clave_hash(p_clave) FROM agencias_banca WHERE codigo_age = p_agencia
  ON DUPLICATE KEY UPDATE clave = VALUES(clave);
  CALL b_auditar('', p_banca, p_operador, v_texto);
  COMMIT;
END$$

DELIMITER ;
