-- The lock that takes one agency's terminal sales in turn: one row per agency, written by the
-- terminals' rules alone (db/routines/prizes/terminal_reglas.sql) and read by nothing else, so no
-- other work (the day close, the console's edits of agencies) ever waits on a sale held open. A new
-- agency's row is made by the first sale that locks it; the rows of the agencies there now are made
-- here.
CREATE TABLE IF NOT EXISTS venta_agencia (
  cod_agencia VARCHAR(10) NOT NULL,
  PRIMARY KEY (cod_agencia)
) ENGINE=InnoDB;

INSERT IGNORE INTO venta_agencia (cod_agencia) SELECT codigo_age FROM agencias_banca;
