-- b_zon_crea(code, name): creates a zone (b_zonas, shared by every bank, so only the head bank keeps
-- them). The code is required and must be new; code and name are kept without surrounding blanks.
-- One transaction; audited; a refusal changes nothing and raises SQLSTATE '45000' with the text for
-- the user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_zon_crea(IN p_codigo TEXT, IN p_nombre TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_codigo TEXT DEFAULT TRIM(IFNULL(p_codigo, ''));
  DECLARE v_nombre TEXT DEFAULT TRIM(IFNULL(p_nombre, ''));
  DECLARE v_texto TEXT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_zon_crea', 58);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET v_texto = CONCAT('b_zon_crea ', v_codigo, ' nombre=', v_nombre);
  START TRANSACTION;
  IF v_banca <> '0001' THEN
    SET v_err = 'Solo la banca principal administra las zonas';
  ELSEIF v_codigo = '' THEN
    SET v_err = 'Debe indicar el codigo de la zona';
  ELSEIF CHAR_LENGTH(v_codigo) > 10 THEN
    SET v_err = 'El codigo de la zona admite hasta 10 caracteres';
  ELSEIF CHAR_LENGTH(v_nombre) > 100 THEN
    SET v_err = 'El detalle de la zona admite hasta 100 caracteres';
  ELSEIF NOT (b_texto_linea(v_codigo) AND b_texto_linea(v_nombre)) THEN
    SET v_err = 'La zona no admite caracteres de control';
  ELSEIF EXISTS (SELECT 1 FROM b_zonas WHERE cod_zona = v_codigo FOR UPDATE) THEN
    SET v_err = 'La zona ya existe';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  INSERT INTO b_zonas (cod_zona, nom_zona) VALUES (v_codigo, v_nombre);
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
