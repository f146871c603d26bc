-- The terminal connection whose transaction changed a ticket's row of suma_ticket while its view of
-- the ticket's lines was older than the row as last committed (another device's line, an annulment,
-- written after that view was taken). Its own change makes the row in its view current again, so the
-- terminals' rule (db/routines/prizes/terminal_reglas.sql) reads the ticket's lines as last committed
-- for every later write of that connection on the ticket, not from its view.
ALTER TABLE suma_ticket ADD COLUMN IF NOT EXISTS releer BIGINT UNSIGNED NOT NULL DEFAULT 0;
