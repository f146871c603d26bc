-- The bank's own accounts (banco_cuenta, named by the payment forms).
--
-- banco_cuenta_mant(id, account number, holder, bank, branch, contact, telephone, e-mail, bank id)
--   id '0' adds an account owned by the session's bank; another id changes that account; the text
--   'eliminar' as the account number deletes account id (the other arguments but the bank are then
--   empty). The bank argument must be the session's own bank, and an account is changed or deleted
--   only by its owner or a bank above it (the head bank reaches every one). The bank id must name a
--   row of banco and the account number must not be empty. One transaction; audited; a refusal
--   raises '45000' with the text for the user.
--
-- b_cualcuenta(id), cual_cuenta_banco(id) -> the account as the payment lists show it:
--   "<bank name> <account number>"; '' for no such account (a cash payment names none).
DELIMITER $$

CREATE OR REPLACE PROCEDURE banco_cuenta_mant(IN p_id TEXT, IN p_nro TEXT, IN p_titular TEXT, IN p_banca TEXT,
                                              IN p_sucursal TEXT, IN p_contacto TEXT, IN p_telefono TEXT,
                                              IN p_correo TEXT, IN p_banco TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_ban INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('banco_cuenta_mant', 80);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET v_texto = CONCAT('banco_cuenta_mant id=', IFNULL(p_id, ''), ' cuenta=', IFNULL(p_nro, ''),
                       ' banco=', IFNULL(p_banco, ''), ' titular=', IFNULL(p_titular, ''));
  START TRANSACTION;
  IF IFNULL(p_banca, '') <> v_banca THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La banca indicada no es la de esta sesion');
  END IF;
  IF IFNULL(p_id, '') NOT REGEXP '^[0-9]{1,10}$' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La cuenta indicada no es valida');
  END IF;
  SET v_id = CAST(p_id AS UNSIGNED);
  IF v_id <> 0 THEN
    SET v_duenio = (SELECT cod_banca FROM banco_cuenta WHERE id = v_id FOR UPDATE);
    IF v_duenio IS NULL THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'La cuenta no existe');
    END IF;
    IF v_banca <> '0001' AND NOT b_subarbol(v_duenio, v_banca) THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'La cuenta pertenece a otra banca: no puede modificarla');
    END IF;
  END IF;

  IF IFNULL(p_nro, '') = 'eliminar' THEN
    IF v_id = 0 THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'La cuenta no existe');
    END IF;
    DELETE FROM banco_cuenta WHERE id = v_id;
    CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' eliminada'));
    COMMIT;
  ELSE
    IF TRIM(IFNULL(p_nro, '')) = '' THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe indicar el numero de la cuenta');
    END IF;
    IF NOT b_texto_linea(CONCAT_WS('', p_nro, p_titular, p_sucursal, p_contacto, p_telefono, p_correo)) THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto,
                     b_texto_mensaje('Los datos de la cuenta', CONCAT_WS('', p_nro, p_titular, p_sucursal, p_contacto,
                                                                         p_telefono, p_correo)));
    END IF;
    IF IFNULL(p_banco, '') REGEXP '^[0-9]{1,9}$' THEN
      SET v_ban = (SELECT id FROM banco WHERE id = CAST(p_banco AS UNSIGNED));
    END IF;
    IF v_ban IS NULL THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe seleccionar un banco de la lista');
    END IF;
    IF v_id = 0 THEN
      INSERT INTO banco_cuenta (id_ban, cod_banca, nro_cuenta, nombre_cue, sucursal_ban, telefono, contacto, correo)
      VALUES (v_ban, v_banca, p_nro, IFNULL(p_titular, ''), IFNULL(p_sucursal, ''), IFNULL(p_telefono, ''),
              IFNULL(p_contacto, ''), IFNULL(p_correo, ''));
      CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' agregada id=', LAST_INSERT_ID()));
    ELSE
      UPDATE banco_cuenta
         SET id_ban = v_ban, nro_cuenta = p_nro, nombre_cue = IFNULL(p_titular, ''),
             sucursal_ban = IFNULL(p_sucursal, ''), telefono = IFNULL(p_telefono, ''),
             contacto = IFNULL(p_contacto, ''), correo = IFNULL(p_correo, '')
       WHERE id = v_id;
      CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' modificada'));
    END IF;
    COMMIT;
  END IF;
END$$

CREATE OR REPLACE FUNCTION b_cualcuenta(p_id TEXT) RETURNS VARCHAR(131) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  IF IFNULL(p_id, '') NOT REGEXP '^[0-9]{1,10}$' THEN
    RETURN '';
  END IF;
  RETURN IFNULL((SELECT CONCAT(b.nombre_ban, ' ', c.nro_cuenta)
                   FROM banco_cuenta c JOIN banco b ON b.id = c.id_ban
                  WHERE c.id = CAST(p_id AS UNSIGNED)), '');
END$$

CREATE OR REPLACE FUNCTION cual_cuenta_banco(p_id TEXT) RETURNS VARCHAR(131) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN b_cualcuenta(p_id);
END$$

DELIMITER ;
