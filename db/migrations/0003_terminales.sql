-- The agencies' sales equipment and the combination of two agencies.
--
-- seriales_age: the terminal serials authorised for an agency. A serial is authorised for one agency
--   at a time (unique; compared without case and trailing blanks, as codes are).
-- seriales_app: the mobile devices authorised for an agency; fecha_ult_con stays NULL until the device
--   first connects.
-- seriales_maq: the registry of the agencies' small sales devices; estado 'A' activated,
--   'D' deactivated, 'P' test, 'T' tampered.
-- b_db: the origins from which this bank may combine an agency with one of its own.
-- combinaciones_age: every combination recorded: the origin with its agency 1 and serial 1, this bank's
--   agency 2 with its serial 2, who asked for it (user and console bank) and when.

CREATE TABLE IF NOT EXISTS seriales_age (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  codigo      VARCHAR(20)  NOT NULL,
  cod_agencia VARCHAR(10)  NOT NULL,
  UNIQUE KEY seriales_age_codigo (codigo),
  KEY seriales_age_agencia (cod_agencia)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS seriales_app (
  id            INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  imei          VARCHAR(40)  NOT NULL,
  quien         VARCHAR(30)  NOT NULL DEFAULT '',
  fecha_aut     DATETIME     NULL,
  fecha_ult_con DATETIME     NULL,
  cod_agencia   VARCHAR(10)  NOT NULL,
  KEY seriales_app_agencia (cod_agencia, id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS seriales_maq (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  serial      VARCHAR(40)  NOT NULL,
  cod_agencia VARCHAR(10)  NOT NULL,
  estado      CHAR(1)      NOT NULL DEFAULT 'A',
  KEY seriales_maq_agencia (cod_agencia),
  KEY seriales_maq_serial (serial)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_db (
  db  VARCHAR(60) NOT NULL,
  rec VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (db, rec)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS combinaciones_age (
  id         INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  origen     VARCHAR(121) NOT NULL,
  agencia1   VARCHAR(10)  NOT NULL,
  serial1    VARCHAR(20)  NOT NULL,
  agencia2   VARCHAR(10)  NOT NULL,
  serial2    VARCHAR(20)  NOT NULL,
  usuario    VARCHAR(30)  NOT NULL,
  banca      VARCHAR(10)  NOT NULL,
  fecha      DATE         NOT NULL,
  hora       TIME         NOT NULL,
  KEY combinaciones_age_agencia2 (agencia2)
) ENGINE=InnoDB;
