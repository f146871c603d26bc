-- Writers of console users (usuarios_banca). Each runs in one transaction, checks the operator with
-- b_identidad, audits the call (never the password) and refuses with SQLSTATE '45000'.
--   Ussban(bank, name, login, password, rights, state, query days, charge days, phone, configura,
--          password-change days, lotteries, operator, console bank, token)
--       creates the user or changes it (same bank and login). Password 'igual' keeps the stored one.
--       Right 37 for users of the head bank, 33 for users of sub-banks.
--       An operator who is not a super user (rights position 99) cannot grant a right he lacks, and
--       cannot change any field of a super user.
--   dusuban(bank, login, operator, console bank, token)  deletes the user (same rights rules).
--   b_usu_cam(bank, login, new password)  the signed-in user's own password change; another user's
--       password only for a session user who holds that user's right (37 or 33) over its bank, and a
--       super user's only for a super user.
-- The operator named in the arguments must be the user this connection signed in as (b_identidad).
DELIMITER $$

CREATE OR REPLACE FUNCTION b_es_super(p_nivel TEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
RETURN SUBSTRING(IFNULL(p_nivel, ''), 99, 1) = '1'$$

CREATE OR REPLACE PROCEDURE Ussban(IN p_banca TEXT, IN p_nombre TEXT, IN p_usuario TEXT,
                                   IN p_clave TEXT, IN p_nivel TEXT, IN p_estado TEXT,
                                   IN p_dia_con TEXT, IN p_dia_cargo TEXT,
                                   IN p_telefono TEXT, IN p_configura TEXT,
                                   IN p_dias_cla TEXT, IN p_lote TEXT, IN p_operador TEXT,
                                   IN p_banca_con TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200);
  DECLARE v_existe TINYINT DEFAULT 1;
  DECLARE v_nombre VARCHAR(100);
  DECLARE v_clave VARCHAR(200);
  DECLARE v_nivel VARCHAR(100) DEFAULT '';
  DECLARE v_dia_con, v_dia_cargo, v_dias_cla INT;
  DECLARE v_configura VARCHAR(10);
  DECLARE v_estado CHAR(1);
  DECLARE v_telefono VARCHAR(50);
  DECLARE v_lote VARCHAR(1000);
  DECLARE v_op_nivel VARCHAR(100);
  DECLARE i INT DEFAULT 1;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_existe = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('Ussban', IF(p_banca = '0001', 37, 33));
  SET p_usuario = TRIM(IFNULL(p_usuario, '')), p_nombre = TRIM(IFNULL(p_nombre, '')),
      p_nivel = IFNULL(p_nivel, ''), p_lote = IFNULL(p_lote, ''), p_telefono = IFNULL(p_telefono, '');
  SET v_texto = CONCAT('Ussban ', IFNULL(p_banca, ''), ' usuario=', p_usuario, ' nombre=', p_nombre,
                       ' estado=', IFNULL(p_estado, ''), ' nivel=', p_nivel, ' dias=', IFNULL(p_dia_con, ''),
                       '/', IFNULL(p_dia_cargo, ''), ' telefono=', p_telefono, ' configura=',
                       IFNULL(p_configura, ''), ' dias_cla=', IFNULL(p_dias_cla, ''), ' lote=', p_lote,
                       IF(BINARY p_clave = 'igual', '', ' (clave nueva)'));
  START TRANSACTION;

  SET v_err = b_identidad(p_operador, p_banca_con, p_token, p_banca, IF(p_banca = '0001', 37, 33));
  IF v_err = '' AND NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_banca) THEN
    SET v_err = 'La banca indicada no existe';
  ELSEIF v_err = '' AND p_nombre = '' THEN
    SET v_err = 'Ingrese un Nombre Usuario';
  ELSEIF v_err = '' AND p_usuario = '' THEN
    SET v_err = 'Ingrese Usuario';
  ELSEIF v_err = '' AND (CHAR_LENGTH(p_usuario) > 30 OR CHAR_LENGTH(p_nombre) > 100 OR CHAR_LENGTH(p_telefono) > 50
                         OR CHAR_LENGTH(p_lote) > 1000 OR CHAR_LENGTH(p_clave) > 100) THEN
    SET v_err = 'Un dato excede el largo permitido';
  ELSEIF v_err = '' AND NOT (b_texto_linea(p_usuario) AND b_texto_linea(p_nombre) AND b_texto_linea(p_telefono)) THEN
    SET v_err = 'Usuario, nombre o telefono con caracteres de control';
  ELSEIF v_err = '' AND IFNULL(p_estado, '') NOT IN ('A', 'D') THEN
    SET v_err = 'Estado invalido';
  ELSEIF v_err = '' AND p_nivel NOT REGEXP '^[01]{0,100}$' THEN
    SET v_err = 'Niveles de acceso invalidos';
  ELSEIF v_err = '' AND (IFNULL(p_dia_con, '') NOT REGEXP '^[0-9]{1,5}$' OR IFNULL(p_dia_cargo, '') NOT REGEXP '^[0-9]{1,5}$'
                         OR IFNULL(p_dias_cla, '') NOT REGEXP '^[0-9]{1,5}$') THEN
    SET v_err = 'Los dias deben ser numeros';
  ELSEIF v_err = '' AND IFNULL(p_configura, '') NOT REGEXP '^[0-3][01]?$' THEN
    SET v_err = 'Permisos de pago invalidos';
  ELSEIF v_err = '' AND p_lote NOT REGEXP '^[0-9A-Za-z,]*$' THEN
    SET v_err = 'Lista de loterias invalida';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca_con, p_operador, v_texto, v_err);
  END IF;

  SELECT nombre_user, clave_ban, nivel_ban, dia_con, dia_cargo, dias_cla, configura, estado_user, telefono, usu_lote
    INTO v_nombre, v_clave, v_nivel, v_dia_con, v_dia_cargo, v_dias_cla, v_configura, v_estado, v_telefono, v_lote
    FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario FOR UPDATE;
  IF v_existe = 0 THEN
    SET v_nivel = '';
  END IF;

  IF v_existe = 0 AND (BINARY p_clave = 'igual' OR p_clave = '') THEN
    CALL b_rechazo(p_banca_con, p_operador, v_texto, 'Debe indicar la clave del usuario nuevo');
  END IF;
  IF IFNULL(p_clave, '') = '' THEN
    CALL b_rechazo(p_banca_con, p_operador, v_texto, 'La clave no puede estar vacia');
  END IF;

  SET v_op_nivel = (SELECT nivel_ban FROM usuarios_banca WHERE codigo_ban = p_banca_con AND usuario_ban = p_operador);
  IF NOT b_es_super(v_op_nivel) THEN
    WHILE i <= CHAR_LENGTH(p_nivel) DO
      IF SUBSTRING(p_nivel, i, 1) = '1' AND SUBSTRING(v_nivel, i, 1) <> '1' AND SUBSTRING(v_op_nivel, i, 1) <> '1' THEN
        CALL b_rechazo(p_banca_con, p_operador, v_texto, 'No puede otorgar derechos que usted no tiene');
      END IF;
      SET i = i + 1;
    END WHILE;
    IF v_existe = 1 AND b_es_super(v_nivel)
       AND (BINARY p_nombre <> BINARY v_nombre OR BINARY p_clave <> 'igual' OR BINARY p_nivel <> BINARY v_nivel
            OR BINARY p_estado <> BINARY v_estado OR BINARY p_telefono <> BINARY v_telefono
            OR BINARY p_lote <> BINARY v_lote OR BINARY p_configura <> BINARY v_configura
            OR CAST(p_dia_con AS UNSIGNED) <> v_dia_con OR CAST(p_dia_cargo AS UNSIGNED) <> v_dia_cargo
            OR CAST(p_dias_cla AS UNSIGNED) <> v_dias_cla) THEN
      CALL b_rechazo(p_banca_con, p_operador, v_texto,
                     'Solo un super usuario puede cambiar esos datos de un super usuario');
    END IF;
  END IF;

  IF v_existe = 1 THEN
    UPDATE usuarios_banca
       SET nombre_user = p_nombre, clave_ban = IF(BINARY p_clave = 'igual', clave_ban, b_clave_hash(p_clave)),
           nivel_ban = p_nivel, estado_user = p_estado, dia_con = CAST(p_dia_con AS UNSIGNED),
           dia_cargo = CAST(p_dia_cargo AS UNSIGNED), telefono = p_telefono, configura = p_configura,
           dias_cla = CAST(p_dias_cla AS UNSIGNED), usu_lote = p_lote
     WHERE codigo_ban = p_banca AND usuario_ban = p_usuario;
  ELSE
    INSERT INTO usuarios_banca (codigo_ban, usuario_ban, nombre_user, clave_ban, estado_user, nivel_ban, dia_con,
                                dia_cargo, telefono, configura, dias_cla, usu_lote)
    VALUES ((SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_banca), p_usuario, p_nombre,
            b_clave_hash(p_clave), p_estado, p_nivel, CAST(p_dia_con AS UNSIGNED), CAST(p_dia_cargo AS UNSIGNED),
            p_telefono, p_configura, CAST(p_dias_cla AS UNSIGNED), p_lote);
  END IF;
  CALL b_auditar('', p_banca_con, p_operador, v_texto);
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE dusuban(IN p_banca TEXT, IN p_usuario TEXT, IN p_operador TEXT,
                                    IN p_banca_con TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('dusuban ', IFNULL(p_banca, ''), ' usuario=', IFNULL(p_usuario, ''));
  DECLARE v_err VARCHAR(200);
  DECLARE v_nivel VARCHAR(100);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('dusuban', IF(p_banca = '0001', 37, 33));
  START TRANSACTION;
  SET v_err = b_identidad(p_operador, p_banca_con, p_token, p_banca, IF(p_banca = '0001', 37, 33));
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca_con, p_operador, v_texto, v_err);
  END IF;
  SET v_nivel = (SELECT nivel_ban FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario FOR UPDATE);
  IF v_nivel IS NULL THEN
    CALL b_rechazo(p_banca_con, p_operador, v_texto, 'El usuario no existe');
  END IF;
  IF b_es_super(v_nivel) AND NOT b_es_super((SELECT nivel_ban FROM usuarios_banca
                                              WHERE codigo_ban = p_banca_con AND usuario_ban = p_operador)) THEN
    CALL b_rechazo(p_banca_con, p_operador, v_texto, 'Solo un super usuario puede eliminar a un super usuario');
  END IF;
  DELETE FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario;
  CALL b_auditar('', p_banca_con, p_operador, v_texto);
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_usu_cam(IN p_banca TEXT, IN p_usuario TEXT, IN p_clave TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('b_usu_cam ', IFNULL(p_banca, ''), ' usuario=', IFNULL(p_usuario, ''));
  DECLARE v_ses_usuario VARCHAR(30);
  DECLARE v_ses_banca VARCHAR(10);
  DECLARE v_op_nivel, v_nivel VARCHAR(100);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_usu_cam', 0);
  SET v_ses_usuario = b_sesion_usuario(), v_ses_banca = b_sesion_banca();
  START TRANSACTION;
  SET v_nivel = (SELECT nivel_ban FROM usuarios_banca WHERE codigo_ban = p_banca AND usuario_ban = p_usuario
                                                         AND estado_user = 'A' FOR UPDATE);
  IF v_nivel IS NULL THEN
    CALL b_rechazo(v_ses_banca, v_ses_usuario, v_texto, 'Usuario no autorizado para esta banca');
  END IF;
  IF NOT (p_usuario = v_ses_usuario AND p_banca = v_ses_banca) THEN
    -- Another user's password: the users' right over that user's bank, and super users only by a super user.
    SET v_op_nivel = (SELECT nivel_ban FROM usuarios_banca WHERE codigo_ban = v_ses_banca AND usuario_ban = v_ses_usuario);
    IF SUBSTRING(v_op_nivel, IF(p_banca = '0001', 37, 33), 1) <> '1'
       OR NOT (v_ses_banca = '0001' OR b_subarbol(p_banca, v_ses_banca))
       OR (b_es_super(v_nivel) AND NOT b_es_super(v_op_nivel)) THEN
      CALL b_rechazo(v_ses_banca, v_ses_usuario, v_texto, 'Solo puede cambiar su propia clave');
    END IF;
  END IF;
  IF IFNULL(p_clave, '') = '' THEN
    CALL b_rechazo(v_ses_banca, v_ses_usuario, v_texto, 'La clave nueva no puede estar vacia');
  END IF;
  IF CHAR_LENGTH(p_clave) > 100 THEN
    CALL b_rechazo(v_ses_banca, v_ses_usuario, v_texto, 'La clave excede el largo permitido');
  END IF;
  UPDATE usuarios_banca SET clave_ban = b_clave_hash(p_clave) WHERE codigo_ban = p_banca AND usuario_ban = p_usuario;
  CALL b_auditar('', v_ses_banca, v_ses_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
