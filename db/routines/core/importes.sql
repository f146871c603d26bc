-- The one rule for an amount typed in the console or read from an imported file, the same as the
-- console's (platform/base/Amount.cpp), word for word in its messages:
--   blanks around ignored; an optional "+", or "-" where the field takes a sign; digits with "." as
--   the decimal point; a comma followed by one or two digits and nothing else is a decimal comma
--   ("12,5"); commas grouping thousands read as thousands ("10,000", "1,500,000.25"); any other text
--   is no amount ("1,5000", "1.500,25", "1.2.3", letters). More whole digits than the column holds,
--   or decimals beyond its scale (trailing zeros aside), are refused: nothing is rounded or scaled.
--
--   b_importe_texto(arg)   the plain text the rule reads ("-1500000.25", whole digits without leading
--                          zeros, decimals without trailing zeros, however many digits were typed),
--                          NULL when it is no amount or empty.
--   b_importe(arg)         that text as a number (only after b_importe_falla said '').
--   b_importe_falla(arg, whole digits, places, sign allowed)
--                          '' when it reads; else 'vacio', 'numero', 'signo', 'grande' or 'decimales'.
--   b_importe_mensaje(field, arg, whole digits, places, sign allowed)
--                          '' when it reads; else the refusal that names the field.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_importe_texto(p_arg TEXT) RETURNS TEXT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v TEXT DEFAULT TRIM(BOTH ' ' FROM IFNULL(p_arg, ''));
  DECLARE v_menos TINYINT DEFAULT 0;
  DECLARE v_ent, v_dec TEXT;
  -- Only blanks, digits, signs, points and commas make an amount: a line break would otherwise pass
  -- the patterns below, whose '$' also matches before a final newline.
  IF v REGEXP '[^0-9.,+-]' THEN
    RETURN NULL;
  END IF;
  IF LEFT(v, 1) IN ('-', '+') THEN
    SET v_menos = LEFT(v, 1) = '-', v = SUBSTRING(v, 2);
  END IF;
  IF v REGEXP '^[0-9]+,[0-9]{1,2}$' THEN
    SET v = REPLACE(v, ',', '.');
  ELSEIF v REGEXP '^[0-9]{1,3}(,[0-9]{3})+([.][0-9]*)?$' THEN
    SET v = REPLACE(v, ',', '');
  END IF;
  IF NOT v REGEXP '^([0-9]+([.][0-9]*)?|[.][0-9]+)$' THEN
    RETURN NULL;
  END IF;
  SET v_ent = TRIM(LEADING '0' FROM SUBSTRING_INDEX(v, '.', 1));
  SET v_dec = IF(LOCATE('.', v) > 0, TRIM(TRAILING '0' FROM SUBSTRING(v, LOCATE('.', v) + 1)), '');
  SET v = CONCAT(IF(v_ent = '', '0', v_ent), IF(v_dec = '', '', CONCAT('.', v_dec)));
  RETURN IF(v_menos AND v <> '0', CONCAT('-', v), v);
END$$

CREATE OR REPLACE FUNCTION b_importe(p_arg TEXT) RETURNS DECIMAL(38,10)
  DETERMINISTIC NO SQL
  RETURN CAST(b_importe_texto(p_arg) AS DECIMAL(38,10))$$

CREATE OR REPLACE FUNCTION b_importe_falla(p_arg TEXT, p_enteros INT, p_decimales INT, p_signo TINYINT)
  RETURNS VARCHAR(10)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v TEXT DEFAULT TRIM(BOTH ' ' FROM IFNULL(p_arg, ''));
  DECLARE n TEXT;
  IF v = '' THEN
    RETURN 'vacio';
  END IF;
  SET n = b_importe_texto(v);
  IF n IS NULL THEN
    RETURN 'numero';
  END IF;
  IF LEFT(v, 1) = '-' AND NOT p_signo THEN
    RETURN 'signo';
  END IF;
  SET n = TRIM(LEADING '-' FROM n);
  IF CHAR_LENGTH(TRIM(LEADING '0' FROM SUBSTRING_INDEX(n, '.', 1))) > p_enteros THEN
    RETURN 'grande';
  END IF;
  IF LOCATE('.', n) > 0 AND CHAR_LENGTH(SUBSTRING_INDEX(n, '.', -1)) > p_decimales THEN
    RETURN 'decimales';
  END IF;
  RETURN '';
END$$

CREATE OR REPLACE FUNCTION b_importe_mensaje(p_campo TEXT, p_arg TEXT, p_enteros INT, p_decimales INT, p_signo TINYINT)
  RETURNS VARCHAR(255) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_falla VARCHAR(10) DEFAULT b_importe_falla(p_arg, p_enteros, p_decimales, p_signo);
  DECLARE v_texto TEXT DEFAULT CONCAT('"', LEFT(TRIM(BOTH ' ' FROM IFNULL(p_arg, '')), 20), '"');
  RETURN CASE v_falla
    WHEN '' THEN ''
    WHEN 'vacio' THEN CONCAT('Ingrese ', p_campo)
    WHEN 'numero' THEN CONCAT(p_campo, ': ', v_texto, ' no es un número válido (decimales con punto, miles con coma)')
    WHEN 'signo' THEN CONCAT(p_campo, ' no puede ser negativo')
    WHEN 'grande' THEN CONCAT(p_campo, ' es demasiado grande: ', v_texto)
    WHEN 'decimales' THEN IF(p_decimales = 0, CONCAT(p_campo, ' debe ser un número entero: ', v_texto),
                             CONCAT(p_campo, ' admite ', p_decimales, IF(p_decimales = 1, ' decimal: ', ' decimales: '),
                                    v_texto))
  END;
END$$

DELIMITER ;
