-- The one rule for single-line texts (a name, an address, a concept, a notice, a description):
--
--   b_texto_linea(text) -> 1 when text may be stored as a single-line text: it holds no control
--       character (NUL, CR, LF, tab, ESC or any other of the C0 and C1 ranges), no invisible format
--       character (zero-width space and joiners, the direction marks and overrides such as U+202E,
--       the byte-order mark U+FEFF, the soft hyphen) and no line or paragraph separator (U+2028,
--       U+2029): nothing that hides or reorders what the text says. NULL counts as one (the callers
--       treat it as empty).
--   b_texto_lineas(text) -> the same rule for a text of several lines (an address, a ticket notice):
--       a line feed, with or without its carriage return, ends a line; everything else as above.
--   b_texto_mensaje(field, text) -> '' when it may, else the refusal naming the field.
--   b_texto_limpio(text, length) -> the text with every such character made a blank and cut to
--       length characters: for a text the server composes from others' (a summary), never for what
--       the user typed, which is refused.
--
-- The writers of such texts refuse the others with '45000', storing nothing.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_texto_linea(p_texto TEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  RETURN p_texto IS NULL OR p_texto NOT REGEXP '[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}]';
END$$

CREATE OR REPLACE FUNCTION b_texto_lineas(p_texto TEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  RETURN b_texto_linea(REPLACE(REPLACE(p_texto, '\r\n', ''), '\n', ''));
END$$

CREATE OR REPLACE FUNCTION b_texto_mensaje(p_campo TEXT, p_texto TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  RETURN IF(b_texto_linea(p_texto), '',
            LEFT(CONCAT(p_campo, ' no admite caracteres de control ni invisibles'), 200));
END$$

CREATE OR REPLACE FUNCTION b_texto_limpio(p_texto TEXT, p_largo INT) RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  RETURN LEFT(REGEXP_REPLACE(IFNULL(p_texto, ''), '[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}]', ' '), p_largo);
END$$

DELIMITER ;
