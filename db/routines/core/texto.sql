-- b_texto_linea(text) -> 1 when text may be stored as a single-line text (a name, a notice, a
-- description): it holds no control character (NUL, CR, LF, tab or any other of the ASCII control
-- range); NULL counts as one (the callers treat it as empty). The writers of such texts refuse the
-- others with '45000', storing nothing.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_texto_linea(p_texto TEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  RETURN p_texto IS NULL OR p_texto NOT REGEXP '[[:cntrl:]]';
END$$

DELIMITER ;
