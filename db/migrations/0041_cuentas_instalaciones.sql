-- The database accounts of the authorised installations, one each, made by b_instalacion_cuenta and
-- dropped by b_instalacion_cuentas_depura once the installation's authorisation is withdrawn. The
-- account's name is derived from the installation's token; host is the host part it was made with.
CREATE TABLE IF NOT EXISTS b_instalacion_cuentas (
  token   VARCHAR(64) NOT NULL PRIMARY KEY,
  cuenta  VARCHAR(80) NOT NULL,
  host    VARCHAR(60) NOT NULL,
  creada  DATETIME    NOT NULL,
  UNIQUE KEY b_instalacion_cuentas_cuenta (cuenta)
) ENGINE=InnoDB;
