-- exjs(json, key): the value of a top-level key of a JSON text (scalars unquoted, objects and arrays
-- as JSON text); NULL when the key is absent, its value is null, or the text is not valid JSON.
DELIMITER $$

CREATE OR REPLACE FUNCTION exjs(p_json LONGTEXT, p_clave VARCHAR(255)) RETURNS LONGTEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_ruta VARCHAR(600);
  IF p_json IS NULL OR p_clave IS NULL OR NOT JSON_VALID(p_json) THEN
    RETURN NULL;
  END IF;
  SET v_ruta = CONCAT('$."', REPLACE(REPLACE(p_clave, '\\', '\\\\'), '"', '\\"'), '"');
  RETURN COALESCE(JSON_VALUE(p_json, v_ruta), JSON_QUERY(p_json, v_ruta));
END$$

DELIMITER ;
