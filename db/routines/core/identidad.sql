-- The identity check every writing routine that receives user, bank and token runs first:
--
--   b_identidad(usuario, banca, token, codigo, derecho) -> '' when the call may go on, otherwise the
--   refusal text for the user. It checks, in this order:
--     0. this connection's live session is that user's, at that bank (sesion.sql);
--     1. the user exists for that bank and is active ('A');
--     2. the bank exists and is active;
--     3. the token is an authorised installation ('A' in instalaciones) of that bank, or of a shared
--        console ('rrrr') that b_receptores registers for that bank;
--     4. codigo (a sub-bank code; pass cualbanca(agency) for an agency; '' or NULL to skip) lies in
--        the bank's sub-tree, the bank itself included; the head bank '0001' reaches every code;
--     5. position `derecho` (1..100; 0 to skip) of the user's rights string is '1'.
--
--   b_rechazo(banca, usuario, texto, mensaje): for procedures. Rolls back the caller's transaction,
--   audits texto with the refusal, and raises SQLSTATE '45000' with mensaje.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_identidad(p_usuario TEXT, p_banca TEXT, p_token TEXT,
                                       p_codigo TEXT, p_derecho INT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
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
    RETURN LEFT(CONCAT('El codigo ', p_codigo, ' no pertenece a su red'), 200);
  END IF;
  IF p_derecho BETWEEN 1 AND 100 AND SUBSTRING(v_nivel, p_derecho, 1) <> '1' THEN
    RETURN 'No tiene permiso para esta operacion';
  END IF;
  RETURN '';
END$$

CREATE OR REPLACE PROCEDURE b_rechazo(IN p_banca TEXT, IN p_usuario TEXT, IN p_texto TEXT,
                                      IN p_mensaje TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_mensaje VARCHAR(128) DEFAULT LEFT(p_mensaje, 128);
  ROLLBACK;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(p_texto, ' | RECHAZADO: ', p_mensaje));
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_mensaje;
END$$

DELIMITER ;
