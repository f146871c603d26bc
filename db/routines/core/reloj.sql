-- The server's clock as every routine reads it. A test (or a drill) fixes it with the settings
-- 'reloj_fecha' ('yyyy-mm-dd') and 'reloj_hora' ('hh:mm:ss'); without them the real clock answers.
--
-- The real clock is b_reloj(): the server's time in the server's time zone, whatever the connection set.
-- NOW() and CURRENT_DATE follow a connection's own SET timestamp and SET time_zone, and the terminals'
-- account writes its tables directly, under rules that decide by the day and the hour; SYSDATE() is
-- the real time (this server never runs with sysdate-is-now), read in the connection's zone and brought
-- back to the server's. No routine a client runs decides by NOW() (only the server's own events do).
DELIMITER $$

CREATE OR REPLACE FUNCTION b_reloj() RETURNS DATETIME(6)
  NO SQL
  RETURN IF(@@session.time_zone = @@global.time_zone, SYSDATE(6),
            CONVERT_TZ(SYSDATE(6), @@session.time_zone, @@global.time_zone))$$

CREATE OR REPLACE FUNCTION hoy() RETURNS DATE
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT valor INTO v FROM cfg_banca WHERE clave = 'reloj_fecha';
  RETURN COALESCE(CAST(v AS DATE), DATE(b_reloj()));
END$$

CREATE OR REPLACE FUNCTION ahora() RETURNS TIME
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT valor INTO v FROM cfg_banca WHERE clave = 'reloj_hora';
  RETURN COALESCE(CAST(v AS TIME), CAST(b_reloj() AS TIME));
END$$

DELIMITER ;
