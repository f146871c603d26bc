-- The lock watchdog (db/routines/core/vigia.sql): every second the server ends the connection of an
-- application account whose transaction, idle or asleep, holds another writer up. Defined by the
-- administrator who loads the database, so it runs with what ending another account's connection
-- needs; the console role holds no EVENT privilege and can neither alter nor disable it. The
-- procedure it calls is loaded with the routines, after the migrations.
CREATE EVENT IF NOT EXISTS b_vigia ON SCHEDULE EVERY 1 SECOND ON COMPLETION PRESERVE ENABLE
  COMMENT 'Termina las conexiones de la aplicacion que retienen bloqueos sin trabajar (b_vigia)'
  DO CALL b_vigia();
