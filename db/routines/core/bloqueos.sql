-- The lock rows of bloqueos: writers that must not run beside each other take a row of it inside their
-- transaction, in the order cierre:<d>, sis:<id>:<d>, prem:<lottery>:<d>, liquidar, acc:<code>, prestamos
-- (docs/db.md). One rule: every writer takes every lock row it will need, in that order, once its
-- session and the caller's reach are checked and before its first write, through b_bloqueo
-- (ots_bloquear_dia, ots_turno_dia and acc_bloquear(NULL) are its callers under their own names) or, for
-- a turn, b_bloqueo_turno (one code's acc_bloquear); nothing else touches bloqueos. Internal; they
-- neither commit nor prepare, so a stored function calls them inside its statement. Both mark the
-- writer's transaction as one at work for the lock watchdog (b_vigia_marcar, vigia.sql).
--
--   b_bloqueo(key)        takes the row exclusively with its first touch (INSERT ... ON DUPLICATE KEY
--                         UPDATE, which creates it the first time: an INSERT IGNORE followed by
--                         SELECT ... FOR UPDATE takes a shared lock first, and two writers that both hold
--                         it deadlock when each asks for the exclusive one), then makes sure this
--                         transaction's snapshot holds everything the writers before it committed under
--                         the row. Under repeatable read a transaction's plain reads see the data as of
--                         its first read, and a writer that read before it took the row (the session
--                         check does, in every routine the console calls) and then waited for it would
--                         decide on what it saw before the other writer committed. Such a writer is
--                         stopped here with the deadlock's error (SQLSTATE 40001, number 1213, the
--                         console's own text): its statement changed nothing, and the console runs a
--                         function's statement again on a deadlock, with a new snapshot. A writer that
--                         takes the row before it reads anything (a procedure right after its START
--                         TRANSACTION) is never stopped. So what a writer reads after its last lock row,
--                         plain reads included, is what the writers before it committed.
--                         b_bloqueo('acc:') takes every code's 'acc:' row at once (in ascending order, the
--                         family's own row first) and compares the takes of them all; a writer of one
--                         code's row compares the family's row too, so it sees a commit of an every-code
--                         writer (the day close, a closing) as well.
--   b_bloqueo_turno(key)  takes the row exclusively, nothing more: a turn on something each holder
--                         empties before it ends ('liquidar', the settlement's working tables;
--                         'monitoreo'; 'cierre'), whose previous holder left nothing for the next one to
--                         read; and one code's accounts (acc_bloquear(code)), whose many brief writers a
--                         snapshot check would stop each time one waited for another. A routine that
--                         takes a turn decides on no plain read of a money table after it (the
--                         routines' test holds it): it reads through the statements that change the
--                         rows, or with locking reads.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_bloqueo_turno(IN p_clave VARCHAR(80))
  MODIFIES SQL DATA
BEGIN
  INSERT INTO bloqueos (clave) VALUES (p_clave) ON DUPLICATE KEY UPDATE clave = clave;
  CALL b_vigia_marcar();
END$$

CREATE OR REPLACE PROCEDURE b_bloqueo(IN p_clave VARCHAR(80))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_visto, v_hecho BIGINT UNSIGNED;
  DECLARE v INT;
  IF p_clave = 'acc:' THEN
    -- Every code's row, those of codes made since inserted, then the whole family's range read locked
    -- in ascending order (the family's own row, 'acc:', first).
    INSERT IGNORE INTO bloqueos (clave)
    SELECT k FROM (SELECT 'acc:' AS k UNION ALL SELECT CONCAT('acc:', codigo_age) FROM agencias_banca
                   UNION ALL SELECT CONCAT('acc:', codigo_ban) FROM datos_banca WHERE codigo_ban <> '0001') n
     WHERE NOT EXISTS (SELECT 1 FROM bloqueos b WHERE b.clave = n.k);
    SELECT COUNT(*) INTO v FROM bloqueos WHERE clave LIKE 'acc:%' FOR UPDATE;
    SELECT IFNULL(SUM(version), 0) INTO v_visto FROM bloqueos_version WHERE clave LIKE 'acc:%';
    SELECT IFNULL(SUM(version), 0) INTO v_hecho FROM bloqueos_version WHERE clave LIKE 'acc:%' FOR UPDATE;
  ELSE
    INSERT INTO bloqueos (clave) VALUES (p_clave) ON DUPLICATE KEY UPDATE clave = clave;
    -- The count's row made (or locked) first: a locking read of a missing row would lock a gap that a
    -- writer of a neighbouring key then waits on.
    INSERT INTO bloqueos_version (clave, version) VALUES (p_clave, 0) ON DUPLICATE KEY UPDATE version = version;
    -- The takes this transaction's snapshot sees (a plain read), then those committed (a locking read,
    -- which sees the latest rows): they differ when a writer committed under the row after the snapshot.
    SELECT IFNULL(MAX(version), 0) INTO v_visto FROM bloqueos_version WHERE clave = p_clave;
    SELECT IFNULL(MAX(version), 0) INTO v_hecho FROM bloqueos_version WHERE clave = p_clave FOR UPDATE;
    IF p_clave LIKE 'acc:_%' THEN
      -- An every-code writer counts its take on the family's row: read shared, so that writers of
      -- different codes never wait on each other here.
      SET v_visto = v_visto + IFNULL((SELECT version FROM bloqueos_version WHERE clave = 'acc:'), 0),
          v_hecho = v_hecho + IFNULL((SELECT version FROM bloqueos_version WHERE clave = 'acc:' LOCK IN SHARE MODE), 0);
    END IF;
  END IF;
  IF v_visto <> v_hecho THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'Otra operacion estaba usando los mismos datos y esta no se completo: intentelo de nuevo';
  END IF;
  INSERT INTO bloqueos_version (clave, version) VALUES (p_clave, 1) ON DUPLICATE KEY UPDATE version = version + 1;
  CALL b_vigia_marcar();
END$$

DELIMITER ;
