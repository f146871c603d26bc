-- The lock rows of bloqueos: writers that must not run beside each other take a row of it inside their
-- transaction, in the order cierre:<d>, sis:<id>:<d>, prem:<lottery>:<d>, liquidar, acc:<code>
-- (docs/db.md). Internal; they neither commit nor prepare, so a stored function calls them inside its
-- statement. Every lock row but the accounts' (acc_bloquear) is taken through these two.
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
--                         TRANSACTION) is never stopped.
--   b_bloqueo_turno(key)  takes the row exclusively, nothing more: a turn on something each holder
--                         empties before it ends ('liquidar', the settlement's working tables), whose
--                         previous holder left nothing for the next one to read.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_bloqueo_turno(IN p_clave VARCHAR(80))
  MODIFIES SQL DATA
BEGIN
  INSERT INTO bloqueos (clave) VALUES (p_clave) ON DUPLICATE KEY UPDATE clave = clave;
END$$

CREATE OR REPLACE PROCEDURE b_bloqueo(IN p_clave VARCHAR(80))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_visto, v_hecho BIGINT UNSIGNED;
  INSERT INTO bloqueos (clave) VALUES (p_clave) ON DUPLICATE KEY UPDATE clave = clave;
  -- The takes this transaction's snapshot sees (a plain read), then those committed (a locking read,
  -- which sees the latest rows): they differ when a writer committed under the row after the snapshot.
  SELECT IFNULL(MAX(version), 0) INTO v_visto FROM bloqueos_version WHERE clave = p_clave;
  SELECT IFNULL(MAX(version), 0) INTO v_hecho FROM bloqueos_version WHERE clave = p_clave FOR UPDATE;
  IF v_visto <> v_hecho THEN
    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,
      MESSAGE_TEXT = 'Otra operacion estaba usando los mismos datos y esta no se completo: intentelo de nuevo';
  END IF;
  INSERT INTO bloqueos_version (clave, version) VALUES (p_clave, 1) ON DUPLICATE KEY UPDATE version = version + 1;
END$$

DELIMITER ;
