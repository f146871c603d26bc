-- The lock watchdog's marks count once per transaction: each clear of a connection's mark (a function
-- writer's, before it returns) adds one to limpias, and the watchdog spares a holder only when its open
-- transaction marked its row and cleared it never (the uncommitted count equals the committed one). A
-- writer called again in the same statement or transaction, after a clear, marks it to no avail.
ALTER TABLE b_vigia_marcas ADD COLUMN IF NOT EXISTS limpias BIGINT UNSIGNED NOT NULL DEFAULT 0;
