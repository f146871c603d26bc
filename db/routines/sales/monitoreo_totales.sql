-- The live monitor's running totals of today: what bl_monitoreo_linea reads for the whole bank
-- instead of the day's lines (tables: db/migrations/0140_monitoreo_totales.sql).
--
-- A line counts while it is today's (fecha = hoy()), valid (valida 1), not annulled, of a ticket that
-- exists and is not annulled ('N'), and its play is a plain number (tipo 1, 2, 3, 8, 9, 10, 11, 15):
-- the monitor's own rule. The triggers below write a row of mon_delta whenever a line enters or
-- leaves that set, in the writer's transaction and only by INSERT, so two sales never wait on each
-- other's rows here:
--   a line written while its ticket is 'N' (the ticket written first, as the terminals do), or its
--     ticket written as 'N' after its lines (a line that finds no ticket leaves its ticket's key in
--     mon_sin_ticket, and that ticket, when written, takes its lines already written);
--   a ticket from 'N' to 'X' or 'S', or back to 'N' (all its counted lines), or removed;
--   a line's state, amount, lottery, number, sign, date, ticket or classification changed (it leaves
--     as it was and enters as it is), or the line removed. The day close removes lines of past days
--     and the administrator loads them in bulk: for those accounts a line's triggers test its date
--     against hoy() read once per statement (TO_DAYS kept in @b_mon_hoy for the statement that started
--     at @b_mon_en), so those rows cost one comparison. A session's own variables decide nothing for
--     the terminals' account, which writes lines itself (its lines and every line's change read hoy()),
--     nor for a change of a line, which the console's annulment makes.
--
--   b_monitoreo_plegar()        folds the deltas written so far into mon_total, under the lock row
--                               'monitoreo', in short READ COMMITTED transactions of at most 50,000
--                               deltas each: the deltas are read without locks (no gap lock stops a
--                               terminal's insert), summed per group, added to the totals, and exactly
--                               the ones read are deleted. A group whose largest line left is recounted
--                               from its lines (by the lottery and number index). Totals and deltas of
--                               days before today are dropped. Inside a transaction of the caller it
--                               does nothing (its own transactions would end the caller's). Needs a
--                               binary log in ROW or MIXED format, or none. Internal.
--   b_monitoreo_reconstruir(d)  day d's totals again from its lines, less the deltas not folded yet
--                               (one statement reads both, so what a sale commits meanwhile counts
--                               once). Internal; a load runs it for today after the migration asks.
--   b_monitoreo_pendiente()     the rebuild a migration asked for (mon_pendiente), from b_tras_carga.
--   mon_desacordes              the groups of today where the totals differ from a fresh aggregate of
--                               the lines (after a fold it is empty): sums, counts, sums of squares
--                               and the largest line of each side.
DELIMITER $$

-- The deltas of one ticket's counted lines of today, with the sign given (1 enter, -1 leave).
CREATE OR REPLACE PROCEDURE b_mon_ticket(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED, IN p_signo TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  INSERT INTO mon_delta (fecha, cod_loteria, numero, signo, cifras, id_ren, monto, cuenta)
  SELECT r.fecha, r.cod_loteria, r.numero, r.signo, r.cifras, r.id_ren, p_signo * r.monto, p_signo
    FROM ren_tickets r FORCE INDEX (ren_tickets_de_ticket)
   WHERE r.cod_agencia = p_agencia AND r.nro_ticket = p_nro AND r.fecha = v_hoy
     AND r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15);
END$$

-- b_mon_ticket for a ticket just written (tickets_mon_alta), its lines read FOR UPDATE: the sale's
-- ticket statement then opens ren_tickets for writing, as its lines' statement will. Opened for
-- reading only, the sale would hold a read lock on ren_tickets' definition and then ask for the write
-- lock: an EXCHANGE of the day close waiting in between for that read lock would make a deadlock, and
-- the server would fail the sale. (Not b_mon_ticket itself: an annulment's UPDATE of tickets may read
-- ren_tickets in its own WHERE, and its trigger may then not lock that table for writing.)
CREATE OR REPLACE PROCEDURE b_mon_ticket_alta(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  INSERT INTO mon_delta (fecha, cod_loteria, numero, signo, cifras, id_ren, monto, cuenta)
  SELECT r.fecha, r.cod_loteria, r.numero, r.signo, r.cifras, r.id_ren, r.monto, 1
    FROM ren_tickets r FORCE INDEX (ren_tickets_de_ticket)
   WHERE r.cod_agencia = p_agencia AND r.nro_ticket = p_nro AND r.fecha = v_hoy
     AND r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
     FOR UPDATE;
END$$

-- The delta of one line of today, when its ticket is 'N'.
CREATE OR REPLACE PROCEDURE b_mon_linea(IN p_fecha DATE, IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED,
                                        IN p_loteria VARCHAR(40), IN p_numero VARCHAR(20), IN p_signo VARCHAR(20),
                                        IN p_cifras TINYINT, IN p_id BIGINT UNSIGNED, IN p_monto DECIMAL(14,2),
                                        IN p_cuenta TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_estado CHAR(1) DEFAULT (SELECT anulado FROM tickets WHERE cod_agencia = p_agencia AND nro_ticket = p_nro);
  IF v_estado = 'N' THEN
    INSERT INTO mon_delta (fecha, cod_loteria, numero, signo, cifras, id_ren, monto, cuenta)
    VALUES (p_fecha, p_loteria, p_numero, p_signo, p_cifras, p_id, p_cuenta * p_monto, p_cuenta);
  ELSEIF v_estado IS NULL AND p_cuenta > 0 THEN
    INSERT IGNORE INTO mon_sin_ticket (cod_agencia, nro_ticket, fecha) VALUES (p_agencia, p_nro, p_fecha);
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_mon_alta AFTER INSERT ON ren_tickets FOR EACH ROW
BEGIN
  DECLARE v_hoy INT;
  DECLARE v_terminal TINYINT DEFAULT SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal';
  IF NOT v_terminal THEN
    IF NOT (@b_mon_en <=> NOW(6) + 0) THEN SET @b_mon_hoy = TO_DAYS(hoy()), @b_mon_en = NOW(6) + 0; END IF;
    -- A line of today or later another account writes (the administrator's loads) is counted in its
    -- ticket's row of sums as it is written, as a terminal's is by its rule (terminal_reglas.sql): a
    -- ticket with such lines always has its row, so no terminal counts them from a view of its own.
    IF TO_DAYS(NEW.fecha) >= @b_mon_hoy THEN
      CALL b_suma_ticket_cargar(NEW.cod_agencia, NEW.nro_ticket, NEW.fecha, IF(NEW.anulado = 'N', NEW.monto, 0));
    END IF;
  END IF;
  IF NEW.anulado = 'N' AND NEW.valida = 1 AND NEW.tipo IN (1, 2, 3, 8, 9, 10, 11, 15) THEN
    IF v_terminal THEN
      SET v_hoy = TO_DAYS(hoy());
    ELSE
      SET v_hoy = @b_mon_hoy;
    END IF;
    IF TO_DAYS(NEW.fecha) = v_hoy THEN
      CALL b_mon_linea(NEW.fecha, NEW.cod_agencia, NEW.nro_ticket, NEW.cod_loteria, NEW.numero, NEW.signo,
                       NEW.cifras, NEW.id_ren, NEW.monto, 1);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_mon_cambio AFTER UPDATE ON ren_tickets FOR EACH ROW
BEGIN
  DECLARE v_hoy INT;
  IF NOT (NEW.anulado <=> OLD.anulado AND NEW.monto <=> OLD.monto AND NEW.cod_loteria <=> OLD.cod_loteria
          AND BINARY NEW.numero <=> BINARY OLD.numero AND BINARY NEW.signo <=> BINARY OLD.signo
          AND NEW.fecha <=> OLD.fecha AND NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket
          AND NEW.valida <=> OLD.valida AND NEW.tipo <=> OLD.tipo AND NEW.cifras <=> OLD.cifras
          AND NEW.id_ren <=> OLD.id_ren) THEN
    SET v_hoy = TO_DAYS(hoy());
    IF TO_DAYS(OLD.fecha) = v_hoy AND OLD.anulado = 'N' AND OLD.valida = 1 AND OLD.tipo IN (1, 2, 3, 8, 9, 10, 11, 15) THEN
      CALL b_mon_linea(OLD.fecha, OLD.cod_agencia, OLD.nro_ticket, OLD.cod_loteria, OLD.numero, OLD.signo,
                       OLD.cifras, OLD.id_ren, OLD.monto, -1);
    END IF;
    IF TO_DAYS(NEW.fecha) = v_hoy AND NEW.anulado = 'N' AND NEW.valida = 1 AND NEW.tipo IN (1, 2, 3, 8, 9, 10, 11, 15) THEN
      CALL b_mon_linea(NEW.fecha, NEW.cod_agencia, NEW.nro_ticket, NEW.cod_loteria, NEW.numero, NEW.signo,
                       NEW.cifras, NEW.id_ren, NEW.monto, 1);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_mon_baja AFTER DELETE ON ren_tickets FOR EACH ROW
BEGIN
  IF NOT (@b_mon_en <=> NOW(6) + 0) THEN SET @b_mon_hoy = TO_DAYS(hoy()), @b_mon_en = NOW(6) + 0; END IF;
  -- A valid line of today or later removed gives its amount back to its ticket's sum (terminal_reglas.sql).
  IF TO_DAYS(OLD.fecha) >= @b_mon_hoy AND OLD.anulado = 'N' THEN
    CALL b_suma_ticket_mover(OLD.cod_agencia, OLD.nro_ticket, OLD.monto, -1);
  END IF;
  IF TO_DAYS(OLD.fecha) = @b_mon_hoy THEN
    IF OLD.anulado = 'N' AND OLD.valida = 1 AND OLD.tipo IN (1, 2, 3, 8, 9, 10, 11, 15) THEN
      CALL b_mon_linea(OLD.fecha, OLD.cod_agencia, OLD.nro_ticket, OLD.cod_loteria, OLD.numero, OLD.signo,
                       OLD.cifras, OLD.id_ren, OLD.monto, -1);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_mon_alta AFTER INSERT ON tickets FOR EACH ROW
BEGIN
  DECLARE v_hay BIGINT DEFAULT 0;
  -- Lines written before their ticket left its key (the ticket-first sale finds none: one key read).
  -- A terminal's sale reads it from its view, without locks: a locking read of a key not there locks
  -- the gap around it, where other agencies' lines without their ticket yet go, and a sale held open
  -- would hold them all. Its rule, just before, said whether that view may be older than the
  -- ticket's lines (b_suma_ticket_vista, @b_suma_releer): then, as for every other account, the
  -- locking read.
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' AND @b_suma_releer = 0 THEN
    SELECT COUNT(*) INTO v_hay FROM mon_sin_ticket WHERE cod_agencia = NEW.cod_agencia AND nro_ticket = NEW.nro_ticket;
  ELSE
    SET v_hay = EXISTS (SELECT 1 FROM mon_sin_ticket WHERE cod_agencia = NEW.cod_agencia AND nro_ticket = NEW.nro_ticket);
  END IF;
  IF v_hay THEN
    DELETE FROM mon_sin_ticket WHERE cod_agencia = NEW.cod_agencia AND nro_ticket = NEW.nro_ticket;
    IF NEW.anulado = 'N' THEN
      CALL b_mon_ticket_alta(NEW.cod_agencia, NEW.nro_ticket);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_mon_cambio AFTER UPDATE ON tickets FOR EACH ROW
BEGIN
  IF NOT (NEW.anulado <=> OLD.anulado AND NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket) THEN
    IF OLD.anulado = 'N' THEN
      CALL b_mon_ticket(OLD.cod_agencia, OLD.nro_ticket, -1);
    END IF;
    IF NEW.anulado = 'N' THEN
      CALL b_mon_ticket(NEW.cod_agencia, NEW.nro_ticket, 1);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_mon_baja AFTER DELETE ON tickets FOR EACH ROW
BEGIN
  IF OLD.anulado = 'N' THEN
    CALL b_mon_ticket(OLD.cod_agencia, OLD.nro_ticket, -1);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_monitoreo_plegar()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_lote INT DEFAULT 50000;
  DECLARE v_leidas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    DROP TEMPORARY TABLE IF EXISTS mon_lote, mon_grupos;
    RESIGNAL;
  END;

  IF @@in_transaction = 0 THEN
    DROP TEMPORARY TABLE IF EXISTS mon_lote, mon_grupos;
    CREATE TEMPORARY TABLE mon_lote (id BIGINT UNSIGNED NOT NULL PRIMARY KEY) ENGINE=InnoDB;
    CREATE TEMPORARY TABLE mon_grupos (
      fecha DATE NOT NULL, cod_loteria VARCHAR(40) NOT NULL, numero VARCHAR(20) NOT NULL,
      signo VARCHAR(20) NOT NULL, cifras TINYINT NULL, mt DECIMAL(20,2) NOT NULL, cuenta INT NOT NULL,
      m2 DECIMAL(30,4) NOT NULL, alta DECIMAL(40,0) NULL, baja DECIMAL(40,0) NULL,
      PRIMARY KEY (fecha, cod_loteria, numero, signo)) ENGINE=InnoDB;
    REPEAT
      SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
      START TRANSACTION;
      CALL b_bloqueo_turno('monitoreo');
      DELETE FROM mon_lote;
      DELETE FROM mon_grupos;
      -- The committed deltas, read without locks; a sale still open keeps its own for the next fold.
      INSERT INTO mon_lote (id) SELECT id FROM mon_delta ORDER BY id LIMIT v_lote;
      SET v_leidas = ROW_COUNT();
      INSERT INTO mon_grupos (fecha, cod_loteria, numero, signo, cifras, mt, cuenta, m2, alta, baja)
      SELECT d.fecha, d.cod_loteria, d.numero, d.signo, MAX(d.cifras), SUM(d.monto), SUM(d.cuenta),
             SUM(d.cuenta * d.monto * d.monto),
             MAX(IF(d.cuenta > 0, d.monto * 10000000000000000000000 - d.id_ren, NULL)),
             MAX(IF(d.cuenta < 0, -d.monto * 10000000000000000000000 - d.id_ren, NULL))
        FROM mon_lote x STRAIGHT_JOIN mon_delta d ON d.id = x.id
       WHERE d.fecha = v_hoy
       GROUP BY d.fecha, d.cod_loteria, d.numero, d.signo;
      INSERT IGNORE INTO mon_total (fecha, cod_loteria, numero, signo, cifras)
      SELECT fecha, cod_loteria, numero, signo, cifras FROM mon_grupos;
      -- A line leaving that is the group's largest (as folded so far or as this batch brings) sends the
      -- group to a recount. The largest line only grows by the rest: a line counted twice on the way
      -- (a recount that saw a sale before its delta came) changes no maximum.
      UPDATE mon_grupos g STRAIGHT_JOIN mon_total t
          ON t.fecha = g.fecha AND t.cod_loteria = g.cod_loteria AND t.numero = g.numero AND t.signo = g.signo
         SET t.recontar = 1
       WHERE g.baja IS NOT NULL AND g.baja >= GREATEST(IFNULL(t.llave, g.baja), IFNULL(g.alta, g.baja));
      UPDATE mon_grupos g STRAIGHT_JOIN mon_total t
          ON t.fecha = g.fecha AND t.cod_loteria = g.cod_loteria AND t.numero = g.numero AND t.signo = g.signo
         SET t.mt = t.mt + g.mt, t.cuenta = t.cuenta + g.cuenta, t.m2 = t.m2 + g.m2,
             t.llave = CASE WHEN g.alta IS NULL THEN t.llave WHEN t.llave IS NULL THEN g.alta
                            ELSE GREATEST(t.llave, g.alta) END;
      UPDATE mon_total t
         SET t.llave = (SELECT MAX(r.monto * 10000000000000000000000 - r.id_ren)
                          FROM ren_tickets r FORCE INDEX (ren_tickets_dispo)
                          JOIN tickets k ON k.cod_agencia = r.cod_agencia AND k.nro_ticket = r.nro_ticket
                         WHERE r.cod_loteria = t.cod_loteria AND r.numero = t.numero AND r.fecha = t.fecha
                           AND r.anulado = 'N' AND r.signo = t.signo AND r.valida = 1
                           AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15) AND k.anulado = 'N'),
             t.recontar = 0
       WHERE t.recontar = 1;
      DELETE t FROM mon_grupos g STRAIGHT_JOIN mon_total t
          ON t.fecha = g.fecha AND t.cod_loteria = g.cod_loteria AND t.numero = g.numero AND t.signo = g.signo
       WHERE t.cuenta = 0;
      DELETE d FROM mon_lote x STRAIGHT_JOIN mon_delta d ON d.id = x.id;
      DELETE FROM mon_total WHERE fecha < v_hoy;
      DELETE FROM mon_sin_ticket WHERE fecha < v_hoy;
      DELETE FROM suma_ticket WHERE fecha < v_hoy;
      COMMIT;
    UNTIL v_leidas < v_lote END REPEAT;
    DROP TEMPORARY TABLE IF EXISTS mon_lote, mon_grupos;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_monitoreo_reconstruir(IN p_fecha DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;
  IF p_fecha IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Falta la fecha de los totales del monitoreo';
  END IF;
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  CALL b_bloqueo_turno('monitoreo');
  DELETE FROM mon_total WHERE fecha = p_fecha;
  -- One statement, one view of the data: the lines as they are, less the deltas of that day still
  -- waiting (the fold adds them later, so each counts once).
  INSERT INTO mon_total (fecha, cod_loteria, numero, signo, cifras, mt, cuenta, m2, llave)
  SELECT p_fecha, x.cod_loteria, x.numero, x.signo, MAX(x.cifras), SUM(x.mt), SUM(x.cuenta), SUM(x.m2), MAX(x.llave)
    FROM (SELECT r.cod_loteria, r.numero, r.signo, MAX(r.cifras) AS cifras, SUM(r.monto) AS mt, COUNT(*) AS cuenta,
                 SUM(r.monto * r.monto) AS m2, MAX(r.monto * 10000000000000000000000 - r.id_ren) AS llave
            FROM ren_tickets r FORCE INDEX (PRIMARY)
            JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket AND t.anulado = 'N'
           WHERE r.fecha = p_fecha AND r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
           GROUP BY r.cod_loteria, r.numero, r.signo
           UNION ALL
          SELECT d.cod_loteria, d.numero, d.signo, MAX(d.cifras), -SUM(d.monto), -SUM(d.cuenta),
                 -SUM(d.cuenta * d.monto * d.monto), NULL
            FROM mon_delta d
           WHERE d.fecha = p_fecha
           GROUP BY d.cod_loteria, d.numero, d.signo) x
   GROUP BY x.cod_loteria, x.numero, x.signo;
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_monitoreo_pendiente()
  MODIFIES SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM mon_pendiente) THEN
    CALL b_monitoreo_reconstruir(hoy());
    DELETE FROM mon_pendiente;
  END IF;
END$$

DELIMITER ;

CREATE OR REPLACE VIEW mon_desacordes AS
  SELECT x.cod_loteria, x.numero, x.signo,
         SUM(IF(x.de = 't', x.mt, 0)) AS mt_total, SUM(IF(x.de = 'l', x.mt, 0)) AS mt_lineas,
         SUM(IF(x.de = 't', x.cuenta, 0)) AS cuenta_total, SUM(IF(x.de = 'l', x.cuenta, 0)) AS cuenta_lineas,
         SUM(IF(x.de = 't', x.m2, 0)) AS m2_total, SUM(IF(x.de = 'l', x.m2, 0)) AS m2_lineas,
         MAX(IF(x.de = 't', x.llave, NULL)) AS mayor_total, MAX(IF(x.de = 'l', x.llave, NULL)) AS mayor_lineas
    FROM (SELECT 't' AS de, t.cod_loteria, t.numero, t.signo, t.mt, t.cuenta, t.m2, t.llave
            FROM mon_total t WHERE t.fecha = hoy() AND t.cuenta <> 0
          UNION ALL
          SELECT 'l', r.cod_loteria, r.numero, r.signo, SUM(r.monto), COUNT(*), SUM(r.monto * r.monto),
                 MAX(r.monto * 10000000000000000000000 - r.id_ren)
            FROM ren_tickets r
            JOIN tickets k ON k.cod_agencia = r.cod_agencia AND k.nro_ticket = r.nro_ticket AND k.anulado = 'N'
           WHERE r.fecha = hoy() AND r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
           GROUP BY r.cod_loteria, r.numero, r.signo) x
   GROUP BY x.cod_loteria, x.numero, x.signo
  HAVING NOT (mt_total = mt_lineas AND cuenta_total = cuenta_lineas AND m2_total = m2_lineas
              AND mayor_total <=> mayor_lineas);
