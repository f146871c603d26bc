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
--   - or the transaction it blocks has waited 40 s already, whatever its own statement is doing:
--     short of the server's lock wait time-out (50 s). While a connection runs one of our routines
--     the server names the routine's definer as its user, so a console's call is never ended so.
-- The server does not list every waiter: a statement that began as a plain read in autocommit (the
-- console's SELECT of a function writer) and waits in a locking read before it has written anything
-- is not among its transactions. So a transaction that holds row locks is also ended, waiter seen or
-- not, when its connection has been idle inside it for 20 s, or asleep in its statement for 5 s (a
-- connection whose default database is another bank's is left to that one's watchdog).
-- The victim's wait then ends with its lock taken. Each connection ended leaves one audit row (bank and
-- user of the session it was bound to, else the account's name; origin the connection's address):
-- the connection, the account, what it was doing, the locks it held (table and key) and the connections
-- that waited. No statement text is recorded: a statement may carry a password or a session's secret.
-- Internal: the console role may neither execute it nor alter the event (it holds no EVENT privilege).
DELIMITER $$

-- Ends connection p_hilo when it still runs transaction p_trx (it may have ended since it was read), and
-- writes its audit row.
CREATE OR REPLACE PROCEDURE b_vigia_terminar(IN p_trx VARCHAR(20), IN p_hilo BIGINT UNSIGNED, IN p_cuenta VARCHAR(128),
                                             IN p_origen VARCHAR(128), IN p_orden VARCHAR(16), IN p_estado VARCHAR(64),
                                             IN p_quieto BIGINT, IN p_retenia TEXT, IN p_esperan TEXT, IN p_espera BIGINT)
  MODIFIES SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM information_schema.INNODB_TRX WHERE trx_id = p_trx AND trx_mysql_thread_id = p_hilo) THEN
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
  -- The blocking transactions of application accounts on locks of this database, one row each, with
  -- the locks they hold that others wait for and the longest of those waits.
  DECLARE c CURSOR FOR
    SELECT t.trx_id, t.trx_mysql_thread_id, MAX(p.USER), MAX(p.HOST), MAX(p.COMMAND), MAX(IFNULL(p.STATE, '')),
           MAX(p.TIME_MS), MAX(TIMESTAMPDIFF(SECOND, r.trx_wait_started, NOW())),
           GROUP_CONCAT(DISTINCT CONCAT(l.lock_table, IF(l.lock_data IS NULL, '', CONCAT(' ', l.lock_data)),
                                        ' (', l.lock_mode, ')') SEPARATOR ', '),
           GROUP_CONCAT(DISTINCT r.trx_mysql_thread_id ORDER BY r.trx_mysql_thread_id)
      FROM information_schema.INNODB_LOCK_WAITS w
      JOIN information_schema.INNODB_LOCKS l ON l.lock_id = w.blocking_lock_id
      JOIN information_schema.INNODB_TRX t ON t.trx_id = w.blocking_trx_id
      JOIN information_schema.INNODB_TRX r ON r.trx_id = w.requesting_trx_id
      JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id
     WHERE LEFT(l.lock_table, CHAR_LENGTH(DATABASE()) + 3) = CONCAT('`', DATABASE(), '`.')
       AND p.ID <> CONNECTION_ID()
       AND (p.USER = 'gvb_terminal'
            OR EXISTS (SELECT 1 FROM mysql.roles_mapping m
                        WHERE m.User = p.USER AND m.Role = b_rol_consola() AND m.Admin_option = 'N'))
     GROUP BY t.trx_id, t.trx_mysql_thread_id
    HAVING (MAX(p.COMMAND) = 'Sleep' AND MAX(p.TIME_MS) >= 5000)
        OR MAX(IFNULL(p.STATE, '')) = 'User sleep'
        OR MAX(TIMESTAMPDIFF(SECOND, r.trx_wait_started, NOW())) >= 40;
  DECLARE d CURSOR FOR
    SELECT t.trx_id, t.trx_mysql_thread_id, p.USER, p.HOST, p.COMMAND, IFNULL(p.STATE, ''), p.TIME_MS,
           t.trx_rows_locked
      FROM information_schema.INNODB_TRX t
      JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id
     WHERE t.trx_rows_locked > 0 AND p.ID <> CONNECTION_ID()
       AND ((p.COMMAND = 'Sleep' AND p.TIME_MS >= 20000) OR (p.STATE = 'User sleep' AND p.TIME_MS >= 5000))
       -- Its locks are not named here: a connection working in another bank's database is that
       -- database's watchdog's (its audit is there); one in none or in the server's own (the only others
       -- an application account may enter), every watchdog's.
       AND (p.DB <=> DATABASE() OR p.DB IS NULL
            OR p.DB IN ('information_schema', 'performance_schema', 'mysql', 'sys'))
       AND (p.USER = 'gvb_terminal'
            OR EXISTS (SELECT 1 FROM mysql.roles_mapping m
                        WHERE m.User = p.USER AND m.Role = b_rol_consola() AND m.Admin_option = 'N'));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;

  -- Cheap when nobody waits, as every second but a few.
  IF EXISTS (SELECT 1 FROM information_schema.INNODB_LOCK_WAITS) THEN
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
END$$

DELIMITER ;
