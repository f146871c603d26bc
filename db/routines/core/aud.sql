-- aud(origin, bank, user, text): appends one row to the audit trail with the server's date and time.
-- An empty origin records the client's address as the server sees it.
DELIMITER $$

CREATE OR REPLACE PROCEDURE aud(IN p_origen VARCHAR(255), IN p_banca VARCHAR(255), IN p_usuario VARCHAR(255),
                                IN p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO auditoria (fecha, hora, iporigen, banca, usuario, operacion)
  VALUES (hoy(), ahora(),
          LEFT(IF(IFNULL(p_origen, '') = '', SUBSTRING_INDEX(USER(), '@', -1), p_origen), 60),
          LEFT(IFNULL(p_banca, ''), 10), LEFT(IFNULL(p_usuario, ''), 30), IFNULL(p_texto, ''));
END$$

DELIMITER ;
