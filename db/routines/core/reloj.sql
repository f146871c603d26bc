-- The server's clock as every routine reads it. A test (or a drill) fixes it with the settings
-- 'reloj_fecha' ('yyyy-mm-dd') and 'reloj_hora' ('hh:mm:ss'); without them the real clock answers.
DELIMITER $$

CREATE OR REPLACE FUNCTION hoy() RETURNS DATE
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT valor INTO v FROM cfg_banca WHERE clave = 'reloj_fecha';
  RETURN COALESCE(CAST(v AS DATE), CURRENT_DATE);
END$$

CREATE OR REPLACE FUNCTION ahora() RETURNS TIME
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT valor INTO v FROM cfg_banca WHERE clave = 'reloj_hora';
  RETURN COALESCE(CAST(v AS TIME), CURRENT_TIME);
END$$

DELIMITER ;
