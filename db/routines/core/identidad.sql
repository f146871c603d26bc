-- The identity check every writing routine that receives user, bank and token runs first:
--
--   b_identidad(usuario, banca, token, codigo, derecho) -> '' when the call may go on, otherwise the
--   refusal text for the user. It checks, in this order:
--     0. this connection's live session is that user's, at that bank (sesion.sql);
--     1. the user exists for that bank and is active ('A');
--     2. the bank exists and is active;
--     3. the token is an authorised installation ('A' in instalaciones) of that bank, or of a shared
--        console ('rrrr') that b_receptores registers for that bank;
--     4. codigo (a sub-bank code; '' or NULL to skip) lies in the bank's sub-tree, the bank itself
--        included; the head bank '0001' reaches every code. For an agency, b_identidad_agencia(usuario,
--        banca, token, agencia, derecho) checks its sub-bank and names the agency in its refusal, as
--        b_identidad_nombra(usuario, banca, token, sub-bank, code typed, derecho) does for any caller
--        that holds the sub-bank already;
--     5. position `derecho` (1..100; 0 to skip) of the user's rights string is '1'.
--
-- Refusing a call is one helper with three ways in (every refused call goes through one of them, and no
-- other routine writes a refusal's audit row by hand):
--   b_rechazo_auditar(banca, usuario, texto, mensaje): the refused attempt's audit row,
--     "texto | RECHAZADO: mensaje", under this connection's session's bank and user (the ones given
--     when it has none: the sign-in, the terminals' account). A function that answers with its refusal
--     text calls it and returns the text (a function cannot roll back).
--   b_rechazo(banca, usuario, texto, mensaje): for procedures. Rolls back the caller's transaction,
--     writes the audit row above, and raises SQLSTATE '45000' with mensaje.
--   b_sesion_rechazo(rutina, derecho) (sesion.sql): for functions, the session check that audits its
--     refusal; b_sesion_exige is the same check for procedures, refusing through b_rechazo.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_identidad(p_usuario TEXT, p_banca TEXT, p_token TEXT,
                                       p_codigo TEXT, p_derecho INT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN b_identidad_nombra(p_usuario, p_banca, p_token, p_codigo, p_codigo, p_derecho)$$

-- b_identidad for an agency: its sub-tree check on the agency's sub-bank, its refusal naming the agency.
CREATE OR REPLACE FUNCTION b_identidad_agencia(p_usuario TEXT, p_banca TEXT, p_token TEXT,
                                               p_agencia TEXT, p_derecho INT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN b_identidad_nombra(p_usuario, p_banca, p_token, IFNULL(cualbanca(p_agencia), ''), p_agencia, p_derecho)$$

-- The checks of b_identidad, on the sub-bank p_codigo, naming p_nombrado (the code the user typed: an
-- agency rather than its sub-bank) when it lies outside the bank's sub-tree.
CREATE OR REPLACE FUNCTION b_identidad_nombra(p_usuario TEXT, p_banca TEXT, p_token TEXT, p_codigo TEXT,
                                              p_nombrado TEXT, p_derecho INT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_nivel VARCHAR(100);
  DECLARE v_inst VARCHAR(10);
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT b_sesion_id();
  IF v_sesion IS NULL OR NOT EXISTS (SELECT 1 FROM b_sesiones
                                      WHERE id = v_sesion AND usuario = p_usuario AND codigo_ban = p_banca) THEN
    RETURN 'La sesion de esta conexion no es la de ese usuario';
  END IF;
  SET v_nivel = (SELECT nivel_ban FROM usuarios_banca
                  WHERE codigo_ban = p_banca AND usuario_ban = p_usuario AND estado_user = 'A');
  IF v_nivel IS NULL THEN
    RETURN 'Usuario no autorizado para esta banca';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_banca AND estado_ban = 'A') THEN
    RETURN 'La banca se encuentra desactivada';
  END IF;
  SET v_inst = (SELECT codigo_ban FROM instalaciones WHERE token = p_token AND estado = 'A');
  IF v_inst IS NULL OR NOT (v_inst = p_banca OR (v_inst = 'rrrr' AND EXISTS (
        SELECT 1 FROM b_receptores WHERE identificador = p_token AND cod_receptor = p_banca))) THEN
    RETURN 'Equipo no autorizado para esta banca';
  END IF;
  IF IFNULL(p_codigo, '') <> '' AND p_banca <> '0001' AND NOT b_subarbol(p_codigo, p_banca) THEN
    RETURN LEFT(CONCAT('El codigo ', IFNULL(p_nombrado, p_codigo), ' no pertenece a su red'), 200);
  END IF;
  IF p_derecho BETWEEN 1 AND 100 AND SUBSTRING(v_nivel, p_derecho, 1) <> '1' THEN
    RETURN 'No tiene permiso para esta operacion';
  END IF;
  RETURN '';
END$$

CREATE OR REPLACE PROCEDURE b_rechazo_auditar(IN p_banca TEXT, IN p_usuario TEXT, IN p_texto TEXT,
                                              IN p_mensaje TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10) DEFAULT b_sesion_banca();
  DECLARE v_usuario VARCHAR(30) DEFAULT b_sesion_usuario();
  CALL b_auditar('', IF(v_banca = '', IFNULL(p_banca, ''), v_banca), IF(v_usuario = '', IFNULL(p_usuario, ''), v_usuario),
                 CONCAT(IFNULL(p_texto, ''), ' | RECHAZADO: ', IFNULL(p_mensaje, '')));
END$$

CREATE OR REPLACE PROCEDURE b_rechazo(IN p_banca TEXT, IN p_usuario TEXT, IN p_texto TEXT,
                                      IN p_mensaje TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_mensaje VARCHAR(128) DEFAULT LEFT(p_mensaje, 128);
  ROLLBACK;
  CALL b_rechazo_auditar(p_banca, p_usuario, p_texto, p_mensaje);
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_mensaje;
END$$

DELIMITER ;
