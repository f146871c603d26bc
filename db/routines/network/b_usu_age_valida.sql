-- The checks that creating and changing an agency user share (internal):
--   b_usu_age_valida(agency, name, login, password, state, horario, tiempo, phone, operator, bank, token)
--     -> '' when the values may be stored, otherwise the refusal text for the user. It runs the
--     operator's identity check first (the agency's owner must lie in the console's sub-tree, right
--     29), then the agency, the required fields, the lengths the table holds and the codes.
-- The password is only checked for its length here: whether 'igual' (keep the stored one) is allowed
-- depends on the user existing, which the writers decide.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_usu_age_valida(p_agencia TEXT, p_nombre TEXT, p_usuario TEXT, p_clave TEXT,
                                            p_estado TEXT, p_horario TEXT, p_tiempo TEXT, p_telefono TEXT,
                                            p_operador TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT b_identidad_agencia(p_operador, p_banca, p_token, p_agencia, 29);
  IF v_err <> '' THEN
    RETURN v_err;
  END IF;
  IF IFNULL(p_agencia, '') = '' OR NOT EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_agencia) THEN
    RETURN 'Seleccione una agencia existente';
  END IF;
  IF IFNULL(p_usuario, '') = '' THEN
    RETURN 'Por favor indique el Nombre de Usuario';
  END IF;
  IF IFNULL(p_nombre, '') = '' THEN
    RETURN 'Por favor indique el Nombre del Usuario';
  END IF;
  IF CHAR_LENGTH(p_usuario) > 30 OR CHAR_LENGTH(p_nombre) > 100 OR CHAR_LENGTH(IFNULL(p_telefono, '')) > 50
     OR CHAR_LENGTH(IFNULL(p_clave, '')) > 100 THEN
    RETURN 'Un dato excede el largo permitido';
  END IF;
  IF NOT (b_texto_linea(p_usuario) AND b_texto_linea(p_nombre) AND b_texto_linea(p_telefono)) THEN
    RETURN 'Usuario, nombre o telefono con caracteres de control';
  END IF;
  IF BINARY IFNULL(p_estado, '') NOT IN ('A', 'D') THEN
    RETURN 'Estado invalido';
  END IF;
  IF BINARY IFNULL(p_horario, '') NOT IN ('0', '1') OR BINARY IFNULL(p_tiempo, '') NOT IN ('0', '1', '2', '3', '4', '5', '6') THEN
    RETURN 'Horario o tiempo invalido';
  END IF;
  RETURN '';
END$$

DELIMITER ;
