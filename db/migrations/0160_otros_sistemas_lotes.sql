-- Other systems' imports by tree.
--
-- The lines of an import wait in sistemas_lote until the closing of their day: one batch per console
-- session, system, day and importing bank. The closing moves the batch into the history in place of
-- the rows of the importing bank's sub-tree, and posts it; a refused closing drops the batch, and so
-- does the start of the next import of the same day by the same session. Nothing of a batch is
-- counted, shown or posted before its closing.
CREATE TABLE IF NOT EXISTS sistemas_lote (
  sesion         BIGINT UNSIGNED NOT NULL,
  id_sistema     INT UNSIGNED  NOT NULL,
  fecha          DATE          NOT NULL,
  cod_2          VARCHAR(30)   NOT NULL,
  banca          VARCHAR(10)   NOT NULL,
  usuario        VARCHAR(30)   NOT NULL DEFAULT '',
  clase          CHAR(1)       NOT NULL,
  cod_agencia    VARCHAR(10)   NOT NULL,
  cod_banca      VARCHAR(10)   NOT NULL DEFAULT '',
  ventas         DECIMAL(14,2) NOT NULL DEFAULT 0,
  comision       DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios        DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad       DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad_total DECIMAL(14,2) NOT NULL DEFAULT 0,
  queda          DECIMAL(14,2) NOT NULL DEFAULT 0,
  error_formula  TINYINT UNSIGNED NOT NULL DEFAULT 0,
  recibido       DATETIME      NOT NULL,
  PRIMARY KEY (sesion, id_sistema, fecha, banca, cod_2),
  KEY sistemas_lote_recibido (recibido),
  CONSTRAINT sistemas_lote_clase CHECK (clase = 'A' OR clase = 'R')
) ENGINE=InnoDB;

-- One closing per system, day and closing bank: trees close the same day of a system side by side.
ALTER TABLE cierres_sistemas DROP PRIMARY KEY, ADD PRIMARY KEY (ide_sistema, fecha, banca);
