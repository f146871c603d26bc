-- b_grupo_quita(groups text, group, replacement): an agency's groups text (agencias_banca.grupo, a
-- leading "/" and each code followed by "/") without the group. In its place goes the replacement,
-- unless the text already names it or the replacement is empty; a text left naming no group becomes ''.
-- Codes are found with their slashes, so "1" is not found in "/11/"; a trailing blank of a code is
-- ignored and codes match case-insensitively, as everywhere.
--   ('/01/07/', '07', '01') -> '/01/'     ('/07/', '07', '') -> ''     ('/1/11/', '1', '2') -> '/2/11/'
DELIMITER $$

CREATE OR REPLACE FUNCTION b_grupo_quita(p_texto TEXT, p_grupo TEXT, p_reemplazo TEXT)
  RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_texto TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT IFNULL(p_texto, '');
  DECLARE v_quita VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT CONCAT('/', RTRIM(IFNULL(p_grupo, '')), '/');
  DECLARE v_pon VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT
    IF(RTRIM(IFNULL(p_reemplazo, '')) = '', '', CONCAT('/', RTRIM(p_reemplazo), '/'));
  DECLARE v_pos INT;
  IF v_quita = '//' THEN
    RETURN v_texto;
  END IF;
  IF v_pon = v_quita THEN
    SET v_pon = '';
  END IF;
  SET v_pos = LOCATE(v_quita, v_texto);
  WHILE v_pos > 0 DO
    IF v_pon <> '' AND LOCATE(v_pon, v_texto) = 0 THEN
      SET v_texto = INSERT(v_texto, v_pos, CHAR_LENGTH(v_quita), v_pon);
    ELSE
      SET v_texto = INSERT(v_texto, v_pos, CHAR_LENGTH(v_quita), '/');
    END IF;
    SET v_pos = LOCATE(v_quita, v_texto);
  END WHILE;
  RETURN IF(v_texto = '/', '', v_texto);
END$$

DELIMITER ;
