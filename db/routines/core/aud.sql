-- The audit trail.
--   aud(origin, bank, user, text): the console's call after every change. It needs a signed-in
--     connection whose session is that user's at that bank (a row in another's name is refused with
--     '45000' and nothing stored), and records beside the texts it is given (origin, bank, user, text)
--     the session's user and bank and the connection's real address as the server sees it. An empty
--     origin records that address as the origin too.
--   b_auditar(origin, bank, user, text): the row itself, for the server's own routines (internal).
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_auditar(IN p_origen TEXT, IN p_banca TEXT, IN p_usuario TEXT,
                                      IN p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_ip VARCHAR(60) DEFAULT LEFT(SUBSTRING_INDEX(USER(), '@', -1), 60);
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT b_sesion_id();
  INSERT INTO auditoria (fecha, hora, iporigen, banca, usuario, operacion, sesion_usuario, sesion_banca, ip_real)
  VALUES (hoy(), ahora(), LEFT(IF(IFNULL(p_origen, '') = '', v_ip, p_origen), 60),
          LEFT(IFNULL(p_banca, ''), 10), LEFT(IFNULL(p_usuario, ''), 30), LEFT(IFNULL(p_texto, ''), 60000),
          IFNULL((SELECT usuario FROM b_sesiones WHERE id = v_sesion), ''),
          IFNULL((SELECT codigo_ban FROM b_sesiones WHERE id = v_sesion), ''), v_ip);
END$$

CREATE OR REPLACE PROCEDURE aud(IN p_origen TEXT, IN p_banca TEXT, IN p_usuario TEXT,
                                IN p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  CALL b_sesion_exige('aud', 0);
  IF NOT (IFNULL(p_banca, '') = b_sesion_banca() AND IFNULL(p_usuario, '') = b_sesion_usuario()) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La auditoria solo se escribe a nombre del usuario de la sesion';
  END IF;
  CALL b_auditar(p_origen, p_banca, p_usuario, p_texto);
END$$

DELIMITER ;
