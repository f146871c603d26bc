-- The general lists of plays that were printed: one row per print with what it covered and when, so
-- the control code on a printed list (the row's serial) can be traced back. Written only by valilist.
CREATE TABLE IF NOT EXISTS b_listas_emitidas (
  serial     BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  receptor   VARCHAR(60)    NOT NULL DEFAULT '',
  loteria    VARCHAR(20)    NOT NULL DEFAULT '',
  fecha      DATE           NULL,
  opcion     VARCHAR(2)     NOT NULL DEFAULT '',
  triples    DECIMAL(14,2)  NOT NULL DEFAULT 0,
  terminales DECIMAL(14,2)  NOT NULL DEFAULT 0,
  emitida_fe DATE           NOT NULL,
  emitida_ho TIME           NOT NULL,
  banca      VARCHAR(10)    NOT NULL DEFAULT '',
  usuario    VARCHAR(30)    NOT NULL DEFAULT '',
  KEY b_listas_emitidas_fecha (fecha, loteria)
) ENGINE=InnoDB;
