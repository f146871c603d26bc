-- The lock watchdog's marks: a writer at work, written by the lock routines when the writer takes a lock
-- row (b_vigia_marcar) and read by the watchdog, uncommitted and committed: a row whose uncommitted
-- version differs from its committed one was written by its connection's open transaction. One row per
-- connection, written only by the routines' definer.
CREATE TABLE IF NOT EXISTS b_vigia_marcas (
  conexion BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  version  BIGINT UNSIGNED NOT NULL,
  activa   TINYINT         NOT NULL
) ENGINE=InnoDB;
