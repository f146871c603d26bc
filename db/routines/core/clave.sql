-- Passwords of console users. Only these two functions know the stored form:
--   b_clave_hash(clave)          -> 's256$<iterations>$<salt hex>$<digest hex>'
--   b_clave_ok(clave, guardada)  -> 1 when clave matches the stored form, else 0
-- The digest is iterated SHA-256 over a random 16-byte salt: d0 = SHA256(salt || clave),
-- d(i) = SHA256(d(i-1) || clave), with the iteration count kept in the stored text so that it can
-- be raised later without invalidating older passwords. The clear password is never stored.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_clave_digest(p_clave VARCHAR(255), p_sal VARBINARY(64), p_vueltas INT)
  RETURNS VARBINARY(32)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_clave VARBINARY(1020) DEFAULT CAST(CONVERT(IFNULL(p_clave, '') USING utf8mb4) AS BINARY);
  DECLARE v_d VARBINARY(32) DEFAULT UNHEX(SHA2(CONCAT(p_sal, v_clave), 256));
  DECLARE i INT DEFAULT 1;
  WHILE i < p_vueltas DO
    SET v_d = UNHEX(SHA2(CONCAT(v_d, v_clave), 256));
    SET i = i + 1;
  END WHILE;
  RETURN v_d;
END$$

-- Iterations for new passwords (about 25 ms of server time).
CREATE OR REPLACE FUNCTION b_clave_vueltas() RETURNS INT
  DETERMINISTIC NO SQL
RETURN 20000$$

CREATE OR REPLACE FUNCTION b_clave_hash(p_clave VARCHAR(255)) RETURNS VARCHAR(200) CHARSET ascii
  NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE v_vueltas INT DEFAULT b_clave_vueltas();
  DECLARE v_sal VARBINARY(16) DEFAULT RANDOM_BYTES(16);
  RETURN CONCAT('s256$', v_vueltas, '$', LOWER(HEX(v_sal)), '$',
                LOWER(HEX(b_clave_digest(p_clave, v_sal, v_vueltas))));
END$$

CREATE OR REPLACE FUNCTION b_clave_ok(p_clave VARCHAR(255), p_guardada VARCHAR(200)) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_vueltas INT;
  DECLARE v_sal, v_digest VARCHAR(200);
  IF p_clave IS NULL OR p_guardada IS NULL OR p_guardada NOT REGEXP '^s256\\$[0-9]{1,7}\\$[0-9a-f]{32}\\$[0-9a-f]{64}$' THEN
    RETURN 0;
  END IF;
  SET v_vueltas = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(p_guardada, '$', 2), '$', -1) AS UNSIGNED);
  SET v_sal = SUBSTRING_INDEX(SUBSTRING_INDEX(p_guardada, '$', 3), '$', -1);
  SET v_digest = SUBSTRING_INDEX(p_guardada, '$', -1);
  IF v_vueltas < 1 OR v_vueltas > 1000000 THEN
    RETURN 0;
  END IF;
  RETURN LOWER(HEX(b_clave_digest(p_clave, UNHEX(v_sal), v_vueltas))) = v_digest;
END$$

DELIMITER ;
