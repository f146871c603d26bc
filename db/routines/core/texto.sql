-- The one rule for single-line texts (a name, an address, a concept, a notice, a description):
--
--   b_texto_linea(text) -> 1 when text may be stored as a single-line text: it holds no control
--       character (NUL, CR, LF, tab, ESC or any other of the C0 and C1 ranges), no invisible format
--       character (zero-width space and joiners, the direction marks and overrides such as U+202E,
--       the byte-order mark U+FEFF, the soft hyphen), no line or paragraph separator (U+2028,
--       U+2029), no private-use or unassigned code point, and none of the characters that show as
--       nothing although they are letters, symbols or marks (the Hangul fillers U+115F, U+1160,
--       U+3164 and U+FFA0, the blank braille pattern U+2800, the combining grapheme joiner U+034F,
--       the Khmer inherent vowels U+17B4 and U+17B5, the Mongolian vowel separator U+180E and the
--       variation selectors): nothing that hides or reorders what the text says. NULL counts as one
--       (the callers treat it as empty).
--   b_texto_json(json) -> 1 when every key and every text value of a JSON document (at any depth)
--       passes b_texto_linea: a document of short texts stored as it came (the expenses' data).
--   b_texto_lineas(text) -> the same rule for a text of several lines (an address, a ticket notice):
--       a line feed, with or without its carriage return, ends a line; everything else as above.
--   b_texto_mensaje(field, text) -> '' when it may, else the refusal naming the field;
--       b_texto_json_mensaje(field, json) the same for a JSON document by b_texto_json.
--   b_texto_limpio(text, length) -> the text with every such character made a blank and cut to
--       length characters: for a text the server composes from others' (a summary), never for what
--       the user typed, which is refused.
--
-- The writers of such texts refuse the others with '45000', storing nothing.
DELIMITER $$

-- The characters of the rule, one class for b_texto_linea and b_texto_limpio.
CREATE OR REPLACE FUNCTION b_texto_invisibles() RETURNS VARCHAR(300) CHARSET utf8mb4
  DETERMINISTIC NO SQL
  RETURN CONCAT('[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}\\p{Co}\\p{Cn}\\p{Cs}',
                '\\x{034F}\\x{115F}\\x{1160}\\x{17B4}\\x{17B5}\\x{180E}\\x{2800}\\x{3164}\\x{FFA0}',
                '\\x{FE00}-\\x{FE0F}\\x{E0100}-\\x{E01EF}]')$$

CREATE OR REPLACE FUNCTION b_texto_linea(p_texto LONGTEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  RETURN p_texto IS NULL OR p_texto NOT REGEXP b_texto_invisibles();
END$$

CREATE OR REPLACE FUNCTION b_texto_json(p_json LONGTEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_malo INT DEFAULT 0;
  IF p_json IS NULL OR NOT JSON_VALID(p_json) THEN
    RETURN b_texto_linea(p_json);
  END IF;
  -- The document and every value in it at any depth (object members, array elements), each read as
  -- its text (a string unquoted, its escapes decoded) and, for an object, its keys.
  SELECT COUNT(*) INTO v_malo
    FROM JSON_TABLE(JSON_MERGE_PRESERVE('[]', p_json, IFNULL(JSON_EXTRACT(p_json, '$**.*'), '[]'),
                                        IFNULL(JSON_EXTRACT(p_json, '$**[*]'), '[]')),
                    '$[*]' COLUMNS (v LONGTEXT PATH '$', j JSON PATH '$')) t
    LEFT JOIN JSON_TABLE(IF(JSON_TYPE(t.j) = 'OBJECT', JSON_KEYS(t.j), '[]'), '$[*]' COLUMNS (k LONGTEXT PATH '$')) c
      ON TRUE
   WHERE NOT b_texto_linea(t.v) OR NOT b_texto_linea(c.k);
  RETURN v_malo = 0;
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

-- b_texto_mensaje for a JSON document of short texts (b_texto_json).
CREATE OR REPLACE FUNCTION b_texto_json_mensaje(p_campo TEXT, p_json LONGTEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN IF(b_texto_json(p_json), '', LEFT(CONCAT(p_campo, ' no admite caracteres de control ni invisibles'), 200))$$

CREATE OR REPLACE FUNCTION b_texto_limpio(p_texto TEXT, p_largo INT) RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  RETURN LEFT(REGEXP_REPLACE(IFNULL(p_texto, ''), b_texto_invisibles(), ' '), p_largo);
END$$

DELIMITER ;
