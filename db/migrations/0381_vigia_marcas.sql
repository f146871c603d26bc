-- The lock watchdog's marks: a writer's transaction at work, written by the lock routines when the
-- writer takes its first lock row (b_vigia_marcar) and read by the watchdog, uncommitted, to spare it.
-- One row per connection, written only by the routines' definer; a row of a transaction that has
-- ended no longer matches the connection's transaction and counts for nothing.
CREATE TABLE IF NOT EXISTS b_vigia_marcas (
  conexion BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  trx      BIGINT UNSIGNED NOT NULL,
  activa   TINYINT         NOT NULL
) ENGINE=InnoDB;
