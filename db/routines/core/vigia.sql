-- The lock watchdog: no connection of an application account (the console role's holders: every
-- installation's account and the tools' gvb_consola; the terminals' gvb_terminal) holds another writer
-- up by keeping locks while it does nothing. Such a client can open a transaction of its own
-- (autocommit off, START TRANSACTION), lock rows with a plain locking read (the role may read every
-- table) or through a writer, and then stay idle, or sleep inside its statement (SLEEP, a long
-- BENCHMARK). The nightly close, a closing or a cashier of another tree would wait the server's lock
-- wait time-out and fail. A setting of the client's own session (a lock wait or idle time-out) cannot
-- stop it: the client may set it back. So the server's event b_vigia (migration 0379) runs b_vigia()
-- every second, as the administrator who defined it, and ends the connection of every application
-- account whose transaction blocks another transaction on a lock of this database while
--   - its connection is idle (no statement running) for 5 s or more: the console runs no transaction
--     of its own across a user's wait (a routine's transaction is one statement; the terminals' sales
--     are statements sent back to back), so an honest connection is never idle that long inside one;
--   - or it sleeps inside its statement (SLEEP): no routine sleeps while it holds a lock;
--   - or a transaction it blocks, directly or through a chain of waiters (it blocks one that blocks the
--     one that waits), has waited 40 s already: short of the server's lock wait time-out (50 s). The
--     application holders the chain ends in are ended at once, so a chain of holders costs one wait, not
--     one each; a holder that itself waits for an application holder's lock is not (an honest sale that
--     waits for the holder and is waited for itself would be lost): its wait ends with that holder, and
--     if it then holds on without waiting, it is where the chain ends at the next pass. Unless it is a
--     writer at work in its own call's transaction: the lock routines mark a
--     writer's transaction when it takes a lock row (b_vigia_marcar: a new version of the connection's
--     row of b_vigia_marcas, which only the definer writes; read here uncommitted and committed, and
--     only a row whose versions differ is its open transaction's), and a function writer clears the
--     mark before it returns, since its statement goes on (b_vigia_desmarcar). A mark of a transaction
--     that ended spares no one. A transaction's mark counts once: a clear counts itself in the row
--     (limpias), and a row whose uncommitted count differs from its committed one was cleared in the open
--     transaction, which no later mark covers (a writer called once per row of a locking read covers
--     that read's locks during its first call alone). Nothing the process list shows (the user, which
--     names a routine's definer while it runs, even one with no inner statement; the time and statement,
--     which are the routine's current inner statement's) spares a holder.
-- Who a connection is, is the account it signed in with, as the server's performance schema names it
-- (scripts/dbctl starts the server with it on, for its threads table alone): the process list names
-- the definer while the connection runs a routine, and a holder that kept calling a reading routine
-- inside its own transaction would be taken for the administrator. Where the performance schema is off
-- (a server not started by scripts/dbctl) the process list's user stands in, and a holder it names as
-- the definer while it runs a statement is taken for an application's under the 40 s rule (unmarked,
-- it is ended).
-- A transaction that has written nothing has no number: the server lists every such one as 0 (a
-- locking read's, any report reader's, in every database on the server), so a lock held under 0 is
-- taken only for such a transaction that holds rows and is this database's connection.
-- The server does not list every waiter: a statement that began as a plain read in autocommit (the
-- console's SELECT of a function writer) and waits in a locking read before it has written anything
-- is not among its transactions. So a transaction that holds row locks is also ended, waiter seen or
-- not, when its connection has been idle inside it for 20 s, or asleep in its statement for 5 s (a
-- connection whose default database is another bank's is left to that one's watchdog; one in no
-- database is this one's when it holds a table here, and is left to the others when it holds none).
-- A table's metadata lock is no row lock, and the server lists no wait for it among its lock waits: a
-- transaction that read a table holds it to its end, and the day close's ALTER TABLE of that table waits
-- for it. With the server's METADATA_LOCK_INFO plugin (loaded by scripts/dbctl), a transaction that
-- holds a metadata lock on a table of this database is ended when its connection has been idle 5 s
-- while a connection of this database waits for a table's metadata lock, or 20 s with no such wait; or
-- is asleep; or, once that wait has lasted 40 s, whatever it does (a client sending a trivial statement
-- every few seconds is never idle) if its transaction began before the wait and outlives its statements
-- (a statement of its own, a report or a routine's call, is left to end), a writer's marked transaction
-- excepted.
-- The victim's wait then ends with its lock taken. Each connection ended leaves one audit row (bank and
-- user of the session it was bound to, else the account's name; origin the connection's address):
-- the connection, the account, what it was doing, the locks it held (table and key) and the connections
-- that waited. No statement text is recorded: a statement may carry a password or a session's secret.
-- Internal: the console role may neither execute it nor alter the event (it holds no EVENT privilege).
DELIMITER $$

-- Whether p_cuenta, the account a connection signed in with, is an application account: the terminals'
-- gvb_terminal, or a holder of the console role (every installation's account and gvb_consola).
CREATE OR REPLACE FUNCTION b_vigia_aplicacion(p_cuenta VARCHAR(128)) RETURNS TINYINT
  READS SQL DATA
  RETURN p_cuenta = 'gvb_terminal'
      OR EXISTS (SELECT 1 FROM mysql.roles_mapping m
                  WHERE m.User = p_cuenta AND m.Role = b_rol_consola() AND m.Admin_option = 'N')$$

-- The account connection p_hilo signed in with, as the performance schema's threads table names it;
-- NULL where that table does not (the performance schema off, or the connection gone).
CREATE OR REPLACE FUNCTION b_cuenta_hilo(p_hilo BIGINT UNSIGNED) RETURNS VARCHAR(128)
  READS SQL DATA
  RETURN (SELECT MAX(PROCESSLIST_USER) FROM performance_schema.threads WHERE PROCESSLIST_ID = p_hilo)$$

-- The account connection p_hilo signed in with (see above), else the process list's; NULL when it is gone.
CREATE OR REPLACE FUNCTION b_cuenta_conexion(p_hilo BIGINT UNSIGNED) RETURNS VARCHAR(128)
  READS SQL DATA
  RETURN IFNULL(b_cuenta_hilo(p_hilo), (SELECT MAX(USER) FROM information_schema.PROCESSLIST WHERE ID = p_hilo))$$

-- Marks this connection's transaction as a writer's at work (b_vigia_marcas): called by the lock routines
-- each time they have taken a row. Its row is written by its key alone (a read or a change of a missing
-- key would lock the gap where other connections insert theirs), with a new version: the server
-- numbers no transaction to SQL at once (its list of transactions is a copy renewed every 0.1 s), so the
-- watchdog knows a mark of the holder's open transaction as a row whose uncommitted version differs
-- from its committed one; a committed mark (a procedure's, after its COMMIT) spares no one, nor a mark
-- after a clear of the same transaction (b_vigia_desmarcar: the clears' count differs from the committed).
CREATE OR REPLACE PROCEDURE b_vigia_marcar()
  MODIFIES SQL DATA
BEGIN
  INSERT INTO b_vigia_marcas (conexion, version, activa) VALUES (CONNECTION_ID(), 1, 1)
    ON DUPLICATE KEY UPDATE version = version + 1, activa = 1;
  SET @b_vigia_marca = 1;
END$$

-- Clears this connection's mark: a function writer calls it before it returns, since its statement's
-- transaction goes on after it (whatever else the statement evaluates is no writer at work), and counts
-- itself (limpias): the watchdog reads the transaction as cleared, and another writer's mark in it (the
-- same statement's next call) spares no one. Nothing to do when this connection wrote no mark since the
-- last clear (a call refused before its first lock row).
CREATE OR REPLACE PROCEDURE b_vigia_desmarcar()
  MODIFIES SQL DATA
BEGIN
  IF @b_vigia_marca THEN
    SET @b_vigia_marca = NULL;
    INSERT INTO b_vigia_marcas (conexion, version, activa, limpias) VALUES (CONNECTION_ID(), 0, 0, 1)
      ON DUPLICATE KEY UPDATE activa = 0, limpias = limpias + 1;
  END IF;
END$$

-- Ends connection p_hilo when it still runs transaction p_trx (it may have ended since it was read), or,
-- for a holder of metadata locks (p_trx NULL), when it still holds a table's, and writes its
-- audit row.
CREATE OR REPLACE PROCEDURE b_vigia_terminar(IN p_trx VARCHAR(20), IN p_hilo BIGINT UNSIGNED, IN p_cuenta VARCHAR(128),
                                             IN p_origen VARCHAR(128), IN p_orden VARCHAR(16), IN p_estado VARCHAR(64),
                                             IN p_quieto BIGINT, IN p_retenia TEXT, IN p_esperan TEXT, IN p_espera BIGINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sigue TINYINT;
  -- Two statements: the plugin's table is named only where it is loaded.
  IF p_trx IS NULL THEN
    SET v_sigue = EXISTS (SELECT 1 FROM information_schema.METADATA_LOCK_INFO
                           WHERE THREAD_ID = p_hilo AND LOCK_TYPE = 'Table metadata lock');
  ELSE
    SET v_sigue = EXISTS (SELECT 1 FROM information_schema.INNODB_TRX WHERE trx_id = p_trx AND trx_mysql_thread_id = p_hilo);
  END IF;
  -- One already ended (the server ends it as it next looks, and lists it meanwhile) is not ended again.
  IF v_sigue AND NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = p_hilo AND COMMAND = 'Killed') THEN
    BEGIN
      -- A connection that ended on its own meanwhile is no failure of the watchdog.
      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
      KILL CONNECTION p_hilo;
    END;
    CALL b_auditar(LEFT(SUBSTRING_INDEX(p_origen, ':', 1), 60),
                   IFNULL((SELECT MAX(s.codigo_ban) FROM b_sesion_conexiones x JOIN b_sesiones s ON s.id = x.sesion
                            WHERE x.conexion = p_hilo), ''),
                   LEFT(IFNULL((SELECT MAX(s.usuario) FROM b_sesion_conexiones x JOIN b_sesiones s ON s.id = x.sesion
                                 WHERE x.conexion = p_hilo), p_cuenta), 30),
                   CONCAT('b_vigia conexion ', p_hilo, ' de la cuenta ', p_cuenta, ' terminada: ',
                          CASE WHEN p_orden = 'Sleep' THEN CONCAT('inactiva ', p_quieto DIV 1000, ' s')
                               WHEN p_estado = 'User sleep' THEN 'dormida (SLEEP)'
                               ELSE CONCAT('ejecutando (', p_orden, ')') END,
                          ' dentro de una transaccion que retenia ', IFNULL(p_retenia, ''),
                          IF(p_esperan IS NULL, '',
                             CONCAT('; esperaban las conexiones ', p_esperan, ' (hasta ', p_espera, ' s)'))));
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_vigia()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE v_hilo BIGINT UNSIGNED;
  DECLARE v_trx VARCHAR(20);
  DECLARE v_cuenta, v_origen VARCHAR(128);
  DECLARE v_orden VARCHAR(16);
  DECLARE v_estado VARCHAR(64);
  DECLARE v_quieto, v_espera BIGINT;
  DECLARE v_retenia, v_esperan TEXT;
  DECLARE v_mdl TINYINT;
  DECLARE v_mdl_s BIGINT;
  DECLARE v_marcas_leidas TINYINT DEFAULT 0;
  DECLARE v_marcas MEDIUMTEXT DEFAULT '';
  -- The connections that hold a table of this database, where the server lists them (NULL: it does not).
  DECLARE v_aqui MEDIUMTEXT DEFAULT NULL;
  -- The blocking transactions of application accounts on locks of this database, one row each, with
  -- the locks they hold that others wait for, the longest of those waits, and the longest wait of a
  -- chain it is in (a waiter of 40 s or more, the holder it waits for, the holder that one waits for...).
  DECLARE c CURSOR FOR
    WITH RECURSIVE esperas AS (
           SELECT w.requesting_trx_id AS espera, w.blocking_trx_id AS retiene, w.blocking_lock_id AS bloqueo,
                  TIMESTAMPDIFF(SECOND, r.trx_wait_started, NOW()) AS s, r.trx_mysql_thread_id AS hilo
             FROM information_schema.INNODB_LOCK_WAITS w
             JOIN information_schema.INNODB_LOCKS l ON l.lock_id = w.blocking_lock_id
             JOIN information_schema.INNODB_TRX r ON r.trx_requested_lock_id = w.requested_lock_id
            WHERE LEFT(l.lock_table, CHAR_LENGTH(DATABASE()) + 3) = CONCAT('`', DATABASE(), '`.')),
         cadena (trx, s) AS (
           SELECT retiene, s FROM esperas WHERE s >= 40
           UNION
           SELECT e.retiene, k.s FROM cadena k JOIN esperas e ON e.espera = k.trx WHERE k.trx <> '0'),
         -- The transactions that wait for an application account's: their waits end with that one.
         aguardan AS (
           SELECT DISTINCT e.espera AS trx
             FROM esperas e
             JOIN information_schema.INNODB_TRX t2 ON t2.trx_id = e.retiene
             JOIN information_schema.PROCESSLIST p3 ON p3.ID = t2.trx_mysql_thread_id
            WHERE (e.retiene <> '0'
                   OR (t2.trx_rows_locked > 0
                       AND (p3.DB <=> DATABASE()
                            OR ((p3.DB IS NULL OR p3.DB IN ('information_schema', 'performance_schema', 'mysql', 'sys'))
                                AND (v_aqui IS NULL OR FIND_IN_SET(p3.ID, v_aqui))))))
              AND (b_vigia_aplicacion(b_cuenta_conexion(p3.ID))
                   OR (b_cuenta_hilo(p3.ID) IS NULL AND p3.COMMAND <> 'Sleep'
                       AND p3.USER = SUBSTRING_INDEX(CURRENT_USER(), '@', 1))))
    SELECT t.trx_id, t.trx_mysql_thread_id, MAX(a.cuenta), MAX(p.HOST), MAX(p.COMMAND), MAX(IFNULL(p.STATE, '')),
           MAX(p.TIME_MS), GREATEST(MAX(e.s), IFNULL(MAX(k.s), 0)),
           GROUP_CONCAT(DISTINCT CONCAT(l.lock_table, IF(l.lock_data IS NULL, '', CONCAT(' ', l.lock_data)),
                                        ' (', l.lock_mode, ')') SEPARATOR ', '),
           GROUP_CONCAT(DISTINCT e.hilo ORDER BY e.hilo)
      FROM esperas e
      JOIN information_schema.INNODB_LOCKS l ON l.lock_id = e.bloqueo
      JOIN information_schema.INNODB_TRX t ON t.trx_id = e.retiene
      JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id
      JOIN (SELECT h.ID, IFNULL(h.hilo, h.USER) AS cuenta,
                   h.hilo IS NULL AND h.COMMAND <> 'Sleep' AND h.USER = SUBSTRING_INDEX(CURRENT_USER(), '@', 1) AS incierta
              FROM (SELECT p2.ID, p2.USER, p2.COMMAND, b_cuenta_hilo(p2.ID) AS hilo
                      FROM information_schema.PROCESSLIST p2) h) a ON a.ID = p.ID
      LEFT JOIN cadena k ON k.trx = t.trx_id
      LEFT JOIN aguardan g ON g.trx = t.trx_id
      LEFT JOIN b_vigia_marcas mk ON mk.conexion = t.trx_mysql_thread_id
     WHERE p.ID <> CONNECTION_ID() AND (b_vigia_aplicacion(a.cuenta) OR a.incierta)
       -- A transaction that has written nothing has no number: the server lists every such one as 0,
       -- in every database alike (a locking read's, any report reader's). A lock held under 0 is
       -- taken for one of those alone that holds rows and is this database's connection (as for the
       -- holders the server lists no waiter for, below).
       AND (e.retiene <> '0'
            OR (t.trx_rows_locked > 0
                AND (p.DB <=> DATABASE()
                     OR ((p.DB IS NULL OR p.DB IN ('information_schema', 'performance_schema', 'mysql', 'sys'))
                         AND (v_aqui IS NULL OR FIND_IN_SET(p.ID, v_aqui))))))
     GROUP BY t.trx_id, t.trx_mysql_thread_id
    HAVING (NOT MAX(a.incierta)
            AND ((MAX(p.COMMAND) = 'Sleep' AND MAX(p.TIME_MS) >= 5000) OR MAX(IFNULL(p.STATE, '')) = 'User sleep'))
        OR (IFNULL(MAX(k.s), 0) >= 40 AND MAX(g.trx) IS NULL
            AND NOT (LOCATE(CONCAT(',', t.trx_mysql_thread_id, ':', IFNULL(MAX(mk.limpias), 0), ':'),
                            CONCAT(',', v_marcas)) > 0
                     AND NOT FIND_IN_SET(CONCAT(t.trx_mysql_thread_id, ':', IFNULL(MAX(mk.limpias), 0), ':',
                                                IFNULL(MAX(mk.version), 0)), v_marcas)));
  DECLARE d CURSOR FOR
    SELECT t.trx_id, t.trx_mysql_thread_id, b_cuenta_conexion(p.ID), p.HOST, p.COMMAND, IFNULL(p.STATE, ''), p.TIME_MS,
           t.trx_rows_locked
      FROM information_schema.INNODB_TRX t
      JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id
     WHERE t.trx_rows_locked > 0 AND p.ID <> CONNECTION_ID()
       AND ((p.COMMAND = 'Sleep' AND p.TIME_MS >= 20000) OR (p.STATE = 'User sleep' AND p.TIME_MS >= 5000))
       -- Its locks are not named here: a connection working in another bank's database is that
       -- database's watchdog's (its audit is there); one in none or in the server's own (the only others
       -- an application account may enter) is the watchdog's of each database whose tables it holds (the
       -- metadata locks its transaction keeps), and where the server does not list those, every one's.
       AND (p.DB <=> DATABASE()
            OR ((p.DB IS NULL OR p.DB IN ('information_schema', 'performance_schema', 'mysql', 'sys'))
                AND (v_aqui IS NULL OR FIND_IN_SET(p.ID, v_aqui))))
       AND b_vigia_aplicacion(b_cuenta_conexion(p.ID));
  -- The holders of a metadata lock on a table of this database, idle or asleep: one held across statements,
  -- the transaction's (the server shows no duration; an application account may not LOCK TABLES). And,
  -- once a connection of this database has waited 40 s for a table's metadata, every holder at work but a
  -- writer's marked transaction: a client that keeps sending a trivial statement is never idle, and the
  -- server names no holder of the lock a waiter waits for.
  DECLARE m CURSOR FOR
    SELECT p.ID, MAX(b_cuenta_conexion(p.ID)), MAX(p.HOST), MAX(p.COMMAND), MAX(IFNULL(p.STATE, '')), MAX(p.TIME_MS),
           GROUP_CONCAT(DISTINCT CONCAT('`', x.TABLE_SCHEMA, '`.`', x.TABLE_NAME, '` (metadatos)') SEPARATOR ', ')
      FROM information_schema.METADATA_LOCK_INFO x
      JOIN information_schema.PROCESSLIST p ON p.ID = x.THREAD_ID
      LEFT JOIN b_vigia_marcas mk ON mk.conexion = p.ID
      LEFT JOIN information_schema.INNODB_TRX t ON t.trx_mysql_thread_id = p.ID
     WHERE x.TABLE_SCHEMA = DATABASE() AND x.LOCK_TYPE = 'Table metadata lock' AND p.ID <> CONNECTION_ID()
       AND ((p.COMMAND = 'Sleep' AND p.TIME_MS >= IF(v_mdl, 5000, 20000))
            OR (p.STATE = 'User sleep' AND (v_mdl OR p.TIME_MS >= 5000))
            OR (v_mdl_s >= 40 AND IFNULL(p.STATE, '') <> 'Waiting for table metadata lock'
                -- a transaction held across statements (between two, or in one begun after it), begun
                -- before the wait: a statement of its own (a report, a routine's call) is no such holder
                AND (p.COMMAND = 'Sleep'
                     OR TIMESTAMPDIFF(MICROSECOND, t.trx_started, NOW()) DIV 1000 > p.TIME_MS + 1000)
                AND (t.trx_started IS NULL OR t.trx_started <= NOW() - INTERVAL v_mdl_s SECOND)
                AND NOT (LOCATE(CONCAT(',', p.ID, ':', IFNULL(mk.limpias, 0), ':'), CONCAT(',', v_marcas)) > 0
                         AND NOT FIND_IN_SET(CONCAT(p.ID, ':', IFNULL(mk.limpias, 0), ':', IFNULL(mk.version, 0)),
                                             v_marcas))))
       AND b_vigia_aplicacion(b_cuenta_conexion(p.ID))
     GROUP BY p.ID;
  DECLARE g CURSOR FOR
    SELECT k.conexion FROM b_vigia_marcas k
     WHERE NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST p WHERE p.ID = k.conexion);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;

  -- The connections that hold a table of this database (the cursors above use it).
  IF EXISTS (SELECT 1 FROM information_schema.PLUGINS
              WHERE PLUGIN_NAME = 'METADATA_LOCK_INFO' AND PLUGIN_STATUS = 'ACTIVE') THEN
    SET SESSION group_concat_max_len = 1048576;
    SELECT IFNULL(GROUP_CONCAT(DISTINCT THREAD_ID), '') INTO v_aqui FROM information_schema.METADATA_LOCK_INFO
     WHERE TABLE_SCHEMA = DATABASE() AND LOCK_TYPE = 'Table metadata lock';
  END IF;
  -- Cheap when nobody waits, as every second but a few.
  IF EXISTS (SELECT 1 FROM information_schema.INNODB_LOCK_WAITS) THEN
    -- The active marks as written, uncommitted (connection:clears:version, ...); the cursor reads the
    -- committed.
    SET SESSION group_concat_max_len = 1048576;
    SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED;
    SELECT IFNULL(GROUP_CONCAT(conexion, ':', limpias, ':', version), '') INTO v_marcas FROM b_vigia_marcas
     WHERE activa = 1;
    SET v_marcas_leidas = 1;
    OPEN c;
    bucle: LOOP
      FETCH c INTO v_trx, v_hilo, v_cuenta, v_origen, v_orden, v_estado, v_quieto, v_espera, v_retenia, v_esperan;
      IF v_fin THEN
        LEAVE bucle;
      END IF;
      CALL b_vigia_terminar(v_trx, v_hilo, v_cuenta, v_origen, v_orden, v_estado, v_quieto, v_retenia, v_esperan,
                            v_espera);
    END LOOP;
    CLOSE c;
  END IF;
  -- Holders whose waiters the server does not list.
  SET v_fin = 0;
  OPEN d;
  sin_lista: LOOP
    FETCH d INTO v_trx, v_hilo, v_cuenta, v_origen, v_orden, v_estado, v_quieto, v_retenia;
    IF v_fin THEN
      LEAVE sin_lista;
    END IF;
    CALL b_vigia_terminar(v_trx, v_hilo, v_cuenta, v_origen, v_orden, v_estado, v_quieto,
                          CONCAT(v_retenia, ' filas'), NULL, NULL);
  END LOOP;
  CLOSE d;
  -- The marks of connections gone, once a minute, each by its key: a live connection's row may be held
  -- by its transaction, and the watchdog waits for no one.
  IF SECOND(NOW()) = 0 THEN
    SET v_fin = 0;
    OPEN g;
    idos: LOOP
      FETCH g INTO v_hilo;
      IF v_fin THEN
        LEAVE idos;
      END IF;
      DELETE FROM b_vigia_marcas WHERE conexion = v_hilo;
    END LOOP;
    CLOSE g;
  END IF;
  -- Holders of metadata locks, where the server lists them. A wait for a table's metadata counts when
  -- its connection works in this database (a routine's statement runs in its routine's): another
  -- bank's alteration on the same server waits for none of this one's tables, and shortens no one's
  -- time here.
  IF EXISTS (SELECT 1 FROM information_schema.PLUGINS
              WHERE PLUGIN_NAME = 'METADATA_LOCK_INFO' AND PLUGIN_STATUS = 'ACTIVE') THEN
    SELECT MAX(TIME) INTO v_mdl_s FROM information_schema.PROCESSLIST
     WHERE STATE = 'Waiting for table metadata lock' AND ID <> CONNECTION_ID() AND DB = DATABASE();
    SET v_mdl = v_mdl_s IS NOT NULL, v_fin = 0;
    IF v_mdl_s >= 40 AND NOT v_marcas_leidas THEN
      SET SESSION group_concat_max_len = 1048576;
      SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED;
      SELECT IFNULL(GROUP_CONCAT(conexion, ':', limpias, ':', version), '') INTO v_marcas FROM b_vigia_marcas
       WHERE activa = 1;
    END IF;
    OPEN m;
    metadatos: LOOP
      FETCH m INTO v_hilo, v_cuenta, v_origen, v_orden, v_estado, v_quieto, v_retenia;
      IF v_fin THEN
        LEAVE metadatos;
      END IF;
      CALL b_vigia_terminar(NULL, v_hilo, v_cuenta, v_origen, v_orden, v_estado, v_quieto,
                            CONCAT(v_retenia, IF(v_mdl, '; una conexion esperaba metadatos de una tabla', '')), NULL, NULL);
    END LOOP;
    CLOSE m;
  END IF;
END$$

DELIMITER ;
