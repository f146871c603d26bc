-- Each connection of a session records its own last use (usado, the real clock). The session's row is
-- no longer written while it is used: the session checks of its connections read that row inside their
-- transactions, and two of them renewing it at once deadlocked. The session's last use is the latest of
-- b_sesiones.ultimo_uso and its connections' usado (db/routines/core/sesion.sql); a connection bound
-- before counts from its binding.
ALTER TABLE b_sesion_conexiones ADD COLUMN IF NOT EXISTS usado DATETIME NULL AFTER desde;
UPDATE b_sesion_conexiones SET usado = desde WHERE usado IS NULL;
ALTER TABLE b_sesion_conexiones MODIFY usado DATETIME NOT NULL;
