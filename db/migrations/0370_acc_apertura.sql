-- The day the close is opening on a connection (acc_abrir_dias), read by acc_recalc_uno to record why a
-- code was set aside ('apertura'). A row lives only inside the close's own transaction: written before
-- the day's recomputation and deleted after it, so no other connection ever reads one and no client
-- can name a day open of its own (a user variable could be set by any client).
CREATE TABLE IF NOT EXISTS acc_apertura (
  conexion BIGINT UNSIGNED NOT NULL PRIMARY KEY,   -- CONNECTION_ID() of the close
  fecha    DATE            NOT NULL
) ENGINE=InnoDB;
