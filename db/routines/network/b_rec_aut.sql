-- Registrations of shared consoles (installation bank 'rrrr'): the sub-banks a console whose token is
-- the identifier may sign in as (b_receptores; the sign-in lists them, b_identidad accepts them).
--
--   b_rec_aut(code, identifier, user, sequence, origin) -> '1' done, '0' refused (nothing changed)
--     sequence 'A' (first of a batch) or '2', '3', ...: registers the sub-bank for the identifier,
--       keeping every earlier registration; nombre is the machine name of the installation whose token
--       is the identifier ('' when there is none). Registering it again only refreshes the name.
--     sequence 'D': removes that registration.
--     Refused: a user other than this connection's session user; an unknown code or the head bank; a
--     code outside the session bank's sub-tree (its own code included); an empty identifier or one
--     longer than 40 characters; any other sequence. origin is the console's fixed text, not used.
--   b_rec_aut_lista(code): the registrations of a sub-bank of the session bank's sub-tree (cod_receptor,
--     nombre, identificador), for the console's list: the console's account cannot read the
--     identifiers (installation tokens) themselves.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_rec_aut(p_codigo TEXT, p_identificador TEXT, p_usuario TEXT, p_secuencia TEXT,
                                     p_origen TEXT) RETURNS VARCHAR(1) CHARSET ascii
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200);
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_ident TEXT DEFAULT TRIM(IFNULL(p_identificador, ''));
  DECLARE v_texto TEXT DEFAULT CONCAT('b_rec_aut ', IFNULL(p_codigo, ''), ' ', IFNULL(p_identificador, ''), ' ',
                                      IFNULL(p_secuencia, ''));
  IF b_sesion_ok('b_rec_aut', IF(p_secuencia = 'D', 32, 31)) <> '' THEN
    SET v_err = b_sesion_ok('b_rec_aut', IF(p_secuencia = 'D', 32, 31));
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN '0';
  END IF;
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET v_codigo = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo);
  IF IFNULL(p_usuario, '') <> v_usuario THEN
    SET v_err = 'La sesion de esta conexion no es la de ese usuario';
  ELSEIF v_codigo IS NULL OR v_codigo = '0001' THEN
    SET v_err = 'El receptor no existe';
  ELSEIF v_banca <> '0001' AND NOT b_subarbol(v_codigo, v_banca) THEN
    SET v_err = 'El receptor no pertenece a su red';
  ELSEIF v_ident = '' OR CHAR_LENGTH(v_ident) > 40 THEN
    SET v_err = 'Codigo de equipo invalido';
  ELSEIF NOT (p_secuencia = 'A' OR p_secuencia = 'D' OR p_secuencia REGEXP '^[1-9][0-9]{0,5}$') THEN
    SET v_err = 'Secuencia invalida';
  END IF;
  IF v_err IS NOT NULL THEN
    CALL b_rechazo_auditar(v_banca, v_usuario, v_texto, v_err);
    RETURN '0';
  END IF;
  IF p_secuencia = 'D' THEN
    DELETE FROM b_receptores WHERE cod_receptor = v_codigo AND identificador = v_ident;
  ELSE
    INSERT INTO b_receptores (cod_receptor, nombre, identificador)
    VALUES (v_codigo, IFNULL((SELECT nombre_equipo FROM instalaciones WHERE token = v_ident), ''), v_ident)
    ON DUPLICATE KEY UPDATE nombre = VALUES(nombre);
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  RETURN '1';
END$$

CREATE OR REPLACE PROCEDURE b_rec_aut_lista(IN p_codigo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  CALL b_sesion_exige('b_rec_aut_lista', 32);
  SET v_banca = b_sesion_banca();
  SELECT cod_receptor, nombre, identificador FROM b_receptores
   WHERE cod_receptor = p_codigo AND (v_banca = '0001' OR b_subarbol(p_codigo, v_banca))
   ORDER BY id;
END$$

DELIMITER ;
