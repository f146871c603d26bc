-- b_mensa_codigo(code, kind) -> the code of the agency (kind 'A') or sub-bank (kind 'R') that a
-- message names, as the network stores it; NULL when there is none. The console sends a one-character
-- code with a "0" in front ("5" as "05"): a code of two characters starting with "0" that names
-- nothing is read without that "0". Internal: the message writers store and check the code it gives.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_mensa_codigo(p_codigo TEXT, p_tipo CHAR(1)) RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_corto TEXT DEFAULT IF(CHAR_LENGTH(RTRIM(p_codigo)) = 2 AND LEFT(p_codigo, 1) = '0',
                                  SUBSTRING(RTRIM(p_codigo), 2), NULL);
  IF IFNULL(p_codigo, '') = '' THEN
    RETURN NULL;
  END IF;
  IF p_tipo = 'A' THEN
    SET v_codigo = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = p_codigo);
    IF v_codigo IS NULL AND v_corto IS NOT NULL THEN
      SET v_codigo = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = v_corto);
    END IF;
  ELSE
    SET v_codigo = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo);
    IF v_codigo IS NULL AND v_corto IS NOT NULL THEN
      SET v_codigo = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = v_corto);
    END IF;
  END IF;
  RETURN v_codigo;
END$$

DELIMITER ;
