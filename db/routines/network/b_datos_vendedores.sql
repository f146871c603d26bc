-- b_datos_vendedores(agency, names, surnames, identity card, address, personal address, telephones
-- 1-4, bank id, account, first reference: names, surnames, address, telephone, time known; second
-- reference: the same five, '', '', mode, 'token') -> '1' done, '0' refused.
--   mode 'A' adds the vendor of that identity card ('0' when it exists already), 'M' changes it and
--   'E' deletes it ('0' when it does not exist; for 'E' only the card and the mode are read). The
--   session's user needs right 78; the vendor's agency, the old one and the new, must lie in the
--   session bank's sub-tree, and a bank id, when given, must name a row of banco. horario and
--   usuario are not the console's: a change keeps them. The 23rd and 24th arguments are not used,
--   and the 26th (the text 'token') neither: the session bound to the connection names the
--   installation. Every call is audited with its answer.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_datos_vendedores(
    p_agencia TEXT, p_nombre TEXT, p_apellido TEXT, p_cedula TEXT, p_direccion TEXT, p_direccionp TEXT,
    p_telefono1 TEXT, p_telefono2 TEXT, p_telefono3 TEXT, p_telefono4 TEXT, p_banco TEXT, p_cuenta TEXT,
    p_nombre2 TEXT, p_apellido2 TEXT, p_direccionf2 TEXT, p_telefonof2 TEXT, p_tiempoconoce2 TEXT,
    p_nombre3 TEXT, p_apellido3 TEXT, p_direccionf3 TEXT, p_telefonof3 TEXT, p_tiempoconoce3 TEXT,
    p_libre1 TEXT, p_libre2 TEXT, p_modo TEXT, p_token TEXT) RETURNS VARCHAR(1) CHARSET ascii
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_datos_vendedores ', IFNULL(p_modo, ''), ' cedula=', IFNULL(p_cedula, ''),
                                      ' agencia=', IFNULL(p_agencia, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_antes VARCHAR(10);
  DECLARE v_ban INT;

  IF b_sesion_ok('b_datos_vendedores', 78) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, b_sesion_ok('b_datos_vendedores', 78));
    RETURN '0';
  END IF;
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET v_antes = (SELECT cod_agencia FROM datos_vendedores WHERE cedula = p_cedula FOR UPDATE);

  IF TRIM(IFNULL(p_cedula, '')) = '' THEN
    SET v_err = 'sin cedula';
  ELSEIF IFNULL(p_modo, '') NOT IN ('A', 'M', 'E') THEN
    SET v_err = 'modo desconocido';
  ELSEIF p_modo = 'A' AND v_antes IS NOT NULL THEN
    SET v_err = 'la cedula ya existe';
  ELSEIF p_modo IN ('M', 'E') AND v_antes IS NULL THEN
    SET v_err = 'la cedula no existe';
  ELSEIF v_antes IS NOT NULL AND esmiag(v_antes, v_banca) <> 'SI' THEN
    SET v_err = CONCAT('el vendedor es de la agencia ', v_antes, ', fuera de su red');
  END IF;
  IF v_err = '' AND p_modo IN ('A', 'M') THEN
    SET v_err = b_texto_mensaje('Los datos del vendedor',
                                CONCAT_WS('', p_nombre, p_apellido, p_cedula, p_direccion, p_direccionp, p_telefono1,
                                          p_telefono2, p_telefono3, p_telefono4, p_cuenta, p_nombre2, p_apellido2,
                                          p_direccionf2, p_telefonof2, p_tiempoconoce2, p_nombre3, p_apellido3,
                                          p_direccionf3, p_telefonof3, p_tiempoconoce3, p_libre1, p_libre2));
  END IF;
  IF v_err = '' AND p_modo IN ('A', 'M') THEN
    IF NOT EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_agencia) THEN
      SET v_err = 'la agencia no existe';
    ELSEIF esmiag(p_agencia, v_banca) <> 'SI' THEN
      SET v_err = 'la agencia no pertenece a su red';
    ELSEIF IFNULL(p_banco, '') <> '' THEN
      IF p_banco REGEXP '^[0-9]{1,9}$' THEN
        SET v_ban = (SELECT id FROM banco WHERE id = CAST(p_banco AS UNSIGNED));
      END IF;
      IF v_ban IS NULL THEN
        SET v_err = 'el banco no existe';
      END IF;
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(v_banca, v_usuario, v_texto, v_err);
    RETURN '0';
  END IF;

  IF p_modo = 'E' THEN
    DELETE FROM datos_vendedores WHERE cedula = p_cedula;
  ELSEIF p_modo = 'A' THEN
    INSERT INTO datos_vendedores (cedula, nombre, apellido, cod_agencia, direccion, telefono1, direccionp, telefono2,
                                  telefono3, telefono4, banco, cuenta, nombre2, apellido2, direccionf2, telefonof2,
                                  tiempoconoce2, tiempoconoce3, nombre3, apellido3, telefonof3, direccionf3)
    VALUES (p_cedula, IFNULL(p_nombre, ''), IFNULL(p_apellido, ''), p_agencia, IFNULL(p_direccion, ''),
            IFNULL(p_telefono1, ''), IFNULL(p_direccionp, ''), IFNULL(p_telefono2, ''), IFNULL(p_telefono3, ''),
            IFNULL(p_telefono4, ''), v_ban, IFNULL(p_cuenta, ''), IFNULL(p_nombre2, ''), IFNULL(p_apellido2, ''),
            IFNULL(p_direccionf2, ''), IFNULL(p_telefonof2, ''), IFNULL(p_tiempoconoce2, ''),
            IFNULL(p_tiempoconoce3, ''), IFNULL(p_nombre3, ''), IFNULL(p_apellido3, ''), IFNULL(p_telefonof3, ''),
            IFNULL(p_direccionf3, ''));
  ELSE
    UPDATE datos_vendedores
       SET nombre = IFNULL(p_nombre, ''), apellido = IFNULL(p_apellido, ''), cod_agencia = p_agencia,
           direccion = IFNULL(p_direccion, ''), telefono1 = IFNULL(p_telefono1, ''),
           direccionp = IFNULL(p_direccionp, ''), telefono2 = IFNULL(p_telefono2, ''),
           telefono3 = IFNULL(p_telefono3, ''), telefono4 = IFNULL(p_telefono4, ''), banco = v_ban,
           cuenta = IFNULL(p_cuenta, ''), nombre2 = IFNULL(p_nombre2, ''), apellido2 = IFNULL(p_apellido2, ''),
           direccionf2 = IFNULL(p_direccionf2, ''), telefonof2 = IFNULL(p_telefonof2, ''),
           tiempoconoce2 = IFNULL(p_tiempoconoce2, ''), tiempoconoce3 = IFNULL(p_tiempoconoce3, ''),
           nombre3 = IFNULL(p_nombre3, ''), apellido3 = IFNULL(p_apellido3, ''),
           telefonof3 = IFNULL(p_telefonof3, ''), direccionf3 = IFNULL(p_direccionf3, '')
     WHERE cedula = p_cedula;
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  RETURN '1';
END$$

DELIMITER ;
