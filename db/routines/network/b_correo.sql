-- The destinations of the bank's PDF reports (b_correo) and the one password of those PDFs.
--
-- b_correo_nuv(e-mail, owner, telephone, password): adds a destination carrying the password; with
--   'TT', 'TT', 'TT' in the first three places it sets the password on every destination instead.
--   An address already listed, or an empty one, and a text longer than its column (100 characters, the
--   telephone 50) are refused in words.
-- b_correo_eli(e-mail): removes that destination; refused when there is none.
-- Both need right 61 and write one transaction and one audit row. The password is kept readable,
-- because the program that sends the PDFs reads it here; it is never written to the audit trail.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_correo_nuv(IN p_correo LONGTEXT, IN p_propietario LONGTEXT, IN p_telefono LONGTEXT,
                                         IN p_clave LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_largo VARCHAR(100);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_correo_nuv correo=', IFNULL(p_correo, ''), ' propietario=',
                                           IFNULL(p_propietario, ''), ' telefono=', IFNULL(p_telefono, '')), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_correo_nuv', 61);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  -- Each text within its column, refused in words before anything is written.
  SET v_largo = CASE WHEN CHAR_LENGTH(IFNULL(p_clave, '')) > 100 THEN 'La clave admite 100 caracteres'
                     WHEN CHAR_LENGTH(IFNULL(p_correo, '')) > 100 THEN 'El correo admite 100 caracteres'
                     WHEN CHAR_LENGTH(IFNULL(p_propietario, '')) > 100 THEN 'El propietario admite 100 caracteres'
                     WHEN CHAR_LENGTH(IFNULL(p_telefono, '')) > 50 THEN 'El telefono admite 50 caracteres' END;
  IF v_largo IS NOT NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_largo);
  END IF;
  START TRANSACTION;
  IF IFNULL(p_correo, '') = 'TT' AND IFNULL(p_propietario, '') = 'TT' AND IFNULL(p_telefono, '') = 'TT' THEN
    UPDATE b_correo SET clave = IFNULL(p_clave, '');
    CALL b_auditar('', v_banca, v_usuario, 'b_correo_nuv TT: clave de los PDF cambiada');
  ELSE
    IF TRIM(IFNULL(p_correo, '')) = '' THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe indicar el correo');
    END IF;
    IF NOT b_texto_linea(CONCAT_WS('', p_correo, p_propietario, p_telefono)) THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto,
                     b_texto_mensaje('El correo, su propietario y su telefono',
                                     CONCAT_WS('', p_correo, p_propietario, p_telefono)));
    END IF;
    IF EXISTS (SELECT 1 FROM b_correo WHERE dir_correo = p_correo FOR UPDATE) THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Ese correo ya esta registrado');
    END IF;
    INSERT INTO b_correo (propietario, dir_correo, telefono, clave)
    VALUES (IFNULL(p_propietario, ''), p_correo, IFNULL(p_telefono, ''), IFNULL(p_clave, ''));
    CALL b_auditar('', v_banca, v_usuario, v_texto);
  END IF;
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_correo_eli(IN p_correo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_correo_eli correo=', IFNULL(p_correo, ''));
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_correo_eli', 61);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  DELETE FROM b_correo WHERE dir_correo = p_correo;
  IF ROW_COUNT() = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El correo no existe');
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
