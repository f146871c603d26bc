-- Each change of a ticket's lines counted in its row of suma_ticket: a terminal's rule compares the
-- row as its transaction's view shows it with the row as last committed, and when they differ (a line
-- of the ticket was written, annulled or removed after that view was taken) it reads the lines again
-- as last committed before it decides on them (db/routines/prizes/terminal_reglas.sql).
ALTER TABLE suma_ticket ADD COLUMN IF NOT EXISTS version BIGINT UNSIGNED NOT NULL DEFAULT 0;
