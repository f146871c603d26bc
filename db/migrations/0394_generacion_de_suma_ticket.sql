-- Which row of suma_ticket a ticket's count of changes belongs to: a row dropped by the monitor's fold
-- (its ticket number's lines of an earlier day gone to the history) and made again by a later write
-- starts its count again, and a terminal's view of the dropped row could show the same count. Each row
-- made gets a number of its own (gen, UUID_SHORT()); the terminals' rule compares both
-- (db/routines/prizes/terminal_reglas.sql).
ALTER TABLE suma_ticket ADD COLUMN IF NOT EXISTS gen BIGINT UNSIGNED NOT NULL DEFAULT 0;
