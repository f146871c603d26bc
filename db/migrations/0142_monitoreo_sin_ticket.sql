-- The keys of tickets whose counted lines were written before the ticket itself (the monitor's
-- running totals, db/routines/sales/monitoreo_totales.sql): the ticket, when written, takes those
-- lines into the totals and removes its key. Kept in a table, not in a session's variables, so that
-- no writer decides what the head office's monitor counts. Keys of earlier days are dropped by the
-- fold.
CREATE TABLE IF NOT EXISTS mon_sin_ticket (
  cod_agencia VARCHAR(10)     NOT NULL,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  fecha       DATE            NOT NULL,
  PRIMARY KEY (cod_agencia, nro_ticket)
) ENGINE=InnoDB;
