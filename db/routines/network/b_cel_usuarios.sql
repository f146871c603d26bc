-- b_cel_usuarios(login, sub-bank, password, rights, state, query days, name, operation, token)
-- -> '1' done, '2' the login exists already (creation), '0' refused or failed.
--   'A' creates a mobile user of the sub-bank: login, name and password required, the state 'A' or
--       'D', the days a whole number ('' is 0), the rights '0'/'1' only, completed with '0' to 120.
--   'M' changes the name, state, days and rights of an existing user; an empty password keeps the
--       stored one; a rights string shorter than 120 keeps the stored characters past its end. Login
--       and sub-bank do not change.
--   'E' deletes the user with its devices (only the login is read).
-- Passwords are stored hashed by b_clave_hash in the private b_cel_usu_claves. Only the head bank
-- manages mobile users (the console's menu offers them only there); the session's user needs right
-- 72. The console sends the literal text 'token' as the last argument: the installation is the one
-- its session signed in from. Every call is audited with its answer, never with the password.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_cel_usuarios(p_usuario TEXT, p_receptor TEXT, p_clave TEXT, p_nivel TEXT,
                                          p_estado TEXT, p_dias TEXT, p_nombre TEXT, p_operacion TEXT,
                                          p_token TEXT) RETURNS VARCHAR(1) CHARSET ascii
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usuario TEXT DEFAULT TRIM(IFNULL(p_usuario, ''));
  DECLARE v_receptor TEXT DEFAULT TRIM(IFNULL(p_receptor, ''));
  DECLARE v_nombre TEXT DEFAULT TRIM(IFNULL(p_nombre, ''));
  DECLARE v_clave TEXT DEFAULT IFNULL(p_clave, '');
  DECLARE v_estado TEXT DEFAULT TRIM(IFNULL(p_estado, ''));
  DECLARE v_dias TEXT DEFAULT TRIM(IFNULL(p_dias, ''));
  DECLARE v_nivel TEXT DEFAULT IFNULL(p_nivel, '');
  DECLARE v_op TEXT DEFAULT TRIM(IFNULL(p_operacion, ''));
  DECLARE v_texto TEXT;
  DECLARE v_banca VARCHAR(10);
  DECLARE v_operador VARCHAR(30);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_hay INT DEFAULT 0;
  DECLARE v_guardado VARCHAR(120);

  IF b_sesion_ok('b_cel_usuarios', 72) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), CONCAT('b_cel_usuarios ', v_op, ' ', v_usuario),
                           b_sesion_ok('b_cel_usuarios', 72));
    RETURN '0';
  END IF;
  SET v_banca = b_sesion_banca(), v_operador = b_sesion_usuario();
  IF v_dias = '' THEN
    SET v_dias = '0';
  END IF;
  SET v_nivel = IF(CHAR_LENGTH(v_nivel) < 120, RPAD(v_nivel, 120, '0'), v_nivel);
  SET v_texto = IF(v_op = 'E', CONCAT('b_cel_usuarios E ', v_usuario),
                   CONCAT('b_cel_usuarios ', v_op, ' ', v_usuario, ' receptor=', v_receptor, ' nombre=', v_nombre,
                          ' estado=', v_estado, ' dias=', v_dias, ' nivel=', v_nivel,
                          IF(v_op = 'M' AND v_clave = '', ' clave=igual', '')));

  IF v_banca <> '0001' THEN
    SET v_err = 'Solo la banca principal administra los usuarios moviles';
  ELSEIF BINARY v_op NOT IN ('A', 'M', 'E') THEN
    SET v_err = 'Operacion desconocida';
  ELSEIF v_usuario = '' OR CHAR_LENGTH(v_usuario) > 30 THEN
    SET v_err = 'Usuario vacio o de mas de 30 caracteres';
  ELSEIF v_op <> 'E' AND (v_nombre = '' OR CHAR_LENGTH(v_nombre) > 100) THEN
    SET v_err = 'Nombre vacio o de mas de 100 caracteres';
  ELSEIF v_op <> 'E' AND NOT b_texto_linea(v_nombre) THEN
    SET v_err = b_texto_mensaje('El nombre', v_nombre);
  ELSEIF v_op <> 'E' AND BINARY v_estado NOT IN ('A', 'D') THEN
    SET v_err = 'Estado desconocido';
  ELSEIF v_op <> 'E' AND NOT v_dias REGEXP '^[0-9]{1,6}$' THEN
    SET v_err = 'Dias de consulta no validos';
  ELSEIF v_op <> 'E' AND (CHAR_LENGTH(v_nivel) > 120 OR NOT BINARY v_nivel REGEXP '^[01]*$') THEN
    SET v_err = 'Niveles de acceso no validos';
  ELSEIF v_op <> 'E' AND CHAR_LENGTH(v_clave) > 100 THEN
    SET v_err = 'Clave de mas de 100 caracteres';
  ELSEIF v_op = 'A' AND v_clave = '' THEN
    SET v_err = 'Debe indicar la clave del usuario nuevo';
  ELSEIF v_op = 'A' AND (v_receptor = '' OR NOT b_subarbol(v_receptor, v_banca)) THEN
    SET v_err = 'El receptor no existe';
  END IF;
  IF v_err = '' AND v_op <> 'A' THEN
    SELECT COUNT(*), MAX(nivel) INTO v_hay, v_guardado FROM b_cel_usu WHERE usuario = v_usuario FOR UPDATE;
    IF v_hay = 0 THEN
      SET v_err = 'El usuario no existe';
    END IF;
  END IF;
  IF v_err = '' AND v_op = 'M' THEN
    -- The console's list holds a user's rights without their last character: a shorter string
    -- keeps the stored characters past its end rather than losing them.
    SET v_nivel = RPAD(CONCAT(IFNULL(p_nivel, ''), SUBSTRING(IFNULL(v_guardado, ''), CHAR_LENGTH(IFNULL(p_nivel, '')) + 1)),
                       120, '0');
    SET v_texto = CONCAT('b_cel_usuarios M ', v_usuario, ' receptor=', v_receptor, ' nombre=', v_nombre,
                         ' estado=', v_estado, ' dias=', v_dias, ' nivel=', v_nivel, IF(v_clave = '', ' clave=igual', ''));
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(v_banca, v_operador, v_texto, v_err);
    RETURN '0';
  END IF;

  IF v_op = 'A' THEN
    -- The sub-bank's code as its row writes it; a login that exists (or was created meanwhile) stays.
    INSERT IGNORE INTO b_cel_usu (usuario, nombre, dias_consulta, estado, identificador, nivel)
    SELECT v_usuario, v_nombre, CAST(v_dias AS UNSIGNED), v_estado, codigo_ban, v_nivel
      FROM datos_banca WHERE codigo_ban = v_receptor;
    IF ROW_COUNT() = 0 THEN
      CALL b_auditar('', v_banca, v_operador, CONCAT(v_texto, ' | usuario existente'));
      RETURN '2';
    END IF;
    INSERT INTO b_cel_usu_claves (usuario, clave) VALUES (v_usuario, b_clave_hash(v_clave))
    ON DUPLICATE KEY UPDATE clave = VALUES(clave);
  ELSEIF v_op = 'M' THEN
    UPDATE b_cel_usu SET nombre = v_nombre, estado = v_estado, dias_consulta = CAST(v_dias AS UNSIGNED),
                         nivel = v_nivel
     WHERE usuario = v_usuario;
    IF v_clave <> '' THEN
      INSERT INTO b_cel_usu_claves (usuario, clave) VALUES (v_usuario, b_clave_hash(v_clave))
      ON DUPLICATE KEY UPDATE clave = VALUES(clave);
    END IF;
  ELSE
    DELETE FROM b_celulares WHERE usuario = v_usuario;
    DELETE FROM b_cel_usu_claves WHERE usuario = v_usuario;
    DELETE FROM b_cel_usu WHERE usuario = v_usuario;
  END IF;
  CALL b_auditar('', v_banca, v_operador, v_texto);
  RETURN '1';
END$$

DELIMITER ;
