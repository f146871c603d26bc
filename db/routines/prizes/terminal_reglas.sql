-- What the terminals' account may write, whatever statement its program sends. The terminals are a
-- peer program whose statements we do not choose; their account 'gvb_terminal' writes tickets, lines
-- and payments directly, so the server itself holds each table the account may write to one rule, a
-- procedure b_terminal_<table> that a BEFORE trigger of each write granted calls for that account only
-- (a grant without it fails TerminalRules.EveryWriteTheTerminalsMayDoPassesItsTablesRule):
--   tickets       (b_terminal_tickets) a new ticket dated today or later, of a total above zero (as
--                 stored, to the cent) and an agency that exists; a sold ticket's agency, number, date
--                 and total never change; its annulment goes one way: 'N' to 'X' (the request) or 'S',
--                 'X' to 'S', and back from 'X' to 'N' (a request given up) only while every draw of it
--                 is open; an annulled ticket ('S') never becomes valid or in process again. Once a
--                 draw of it closed (ticket_est_lot, the annulment rule of anularb) nothing of its
--                 annulment changes: the head office decides a request still in process.
--   ren_tickets   (b_terminal_ren_tickets) a new line for today or later on a draw still open (est_lot:
--                 the lottery plays that day, has a closing hour, and it has not come), of an amount
--                 above zero and an agency that exists; of a sold line only its annulment, 'N' to 'S',
--                 while its draw is open: its lottery, number, sign, amount, date, agency and ticket
--                 never change, an annulled line is never valid again.
--   a ticket and its lines (b_terminal_ticket_lineas, from both rules above) may be written in either
--                 order, in one transaction or not; once both are there they agree: the valid lines
--                 add up to no more than the ticket's total, each line has its ticket's date, no valid
--                 line is on a ticket annulled or in process ('S'/'X'), and a ticket that comes after
--                 its lines comes while their draws are open. Checked on a new line when its ticket
--                 is there, and on a new ticket against the lines already there. The sum is the ticket's
--                 row of suma_ticket (a table the account cannot write), kept by the line triggers and
--                 changed by UPDATE, which reads the latest committed sum: a writer whose transaction
--                 began before other lines of the ticket were committed still counts them, and a line
--                 annulled or removed (by anyone) gives its amount back. No routine writes lines; the
--                 administrator's loads of lines of today or later are counted as they are written. Every write of
--                 the account to a ticket or line, new or changed, first takes its agency's sales lock
--                 (b_terminal_agencia, a row of venta_agencia only these rules lock) before anything
--                 else reads or writes: sales and annulments of one agency's devices take their locks
--                 in turn whatever order each writes its ticket and lines in (a line that came first would otherwise lock the gap where its
--                 ticket goes, and two such devices would deadlock inserting their tickets). The
--                 lines are read without locks (a locking read of a range of ren_tickets would make
--                 concurrent sales of tickets of the same number wait on each other's gaps), unless
--                 the writer's view may be older than they are (the account reads as last committed,
--                 terminal.sql, but a terminal may ask for REPEATABLE READ; b_suma_ticket_vista: the ticket's row
--                 of suma_ticket counts every change of them, and marks a connection that changed it
--                 from an older view): then they are read again as last committed, by the ticket's
--                 index alone (a scan of a day's few lines by its key would wait on other agencies'
--                 lines not committed yet). A line whose ticket never comes stays,
--                 listed by the monitor (mon_sin_ticket), and wins nothing: the settlement pays the
--                 lines of valid tickets only.
--   historico_ren_tickets (b_terminal_historico_ren_tickets) nothing: today's lines live in ren_tickets
--                 until the day close moves them, and a terminal sells for no earlier day. The account
--                 holds no grant on it to write; the trigger is the second wall.
--   premios_agencia (b_terminal_premios_agencia) only the payment: its amount, line, ticket, agency,
--                 bank, draw, play or factor never change; a paid prize is never unpaid or paid again.
--                 The payment date is the payment's, the server's today (hoy(); set by the trigger when
--                 the payment names none); it never changes otherwise.
--   age_conexiones (b_terminal_age_conexiones) freely but for its key (agency and device).
-- A line's id no account may change, nor a terminal choose (lineas.sql). Any write of the account inside
-- an XA transaction is refused (b_sin_xa, sesion.sql): a prepared one would outlive the terminal's
-- connection and keep its row locks where the lock watchdog cannot end it; every trigger that calls a
-- table's rule checks it first.
-- Each refusal raises '45000' with its text and the statement changes nothing. Every other account
-- (the administrator's bulk loads of past days, the console's routines, the day close) is not
-- concerned.
--
-- The triggers tell the account by USER(), which names the connecting client even inside a trigger or
-- a routine (they run with their definer's rights: CURRENT_USER() would name the definer). The name is
-- written in each trigger as a constant, the same b_permisos_terminal grants to: a routine call or a
-- look-up per row would cost the day close, which moves millions of lines through these triggers, a
-- good part of its time.
--
--   b_linea_cerrada(date, lottery) 1 when no terminal may sell or change a line of that lottery and
--                                  date any more: a day before today, or today with est_lot = 1.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_linea_cerrada(p_fecha DATE, p_loteria TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  RETURN p_fecha < v_hoy OR (p_fecha = v_hoy AND est_lot(p_loteria) <> 0);
END$$

-- A terminal's new line (the triggers of both line tables): refused when its draw is closed.
CREATE OR REPLACE PROCEDURE b_terminal_linea_nueva(IN p_fecha DATE, IN p_loteria TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto VARCHAR(128);
  IF b_linea_cerrada(p_fecha, p_loteria) THEN
    SET v_texto = IF(p_fecha < hoy(), 'No se vende para un dia anterior a hoy',
                     LEFT(CONCAT('Sorteo cerrado: ', p_loteria, ' no admite jugadas'), 128));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_texto;
  END IF;
END$$

-- The first lock of every terminal's write of a ticket or line, new or changed: its agency's sales
-- lock, the agency's row of venta_agencia (p_hay 1 when the agency exists). Sales and annulments of
-- one agency's devices then take every later lock in turn, whatever order their tickets and lines
-- come in. Only these rules, and the agency's deletion (b_age_eli, which waits for a sale in flight
-- and then finds it), lock venta_agencia: no other work waits on a sale held open. The row is made
-- with the agency (agencias_venta_alta): the first sales of a new agency, one of them rolled back,
-- would otherwise deadlock over the key's insert. The insert here stays for an agency whose row is
-- missing (one renamed by hand), never after a read of a key not there, which would lock a gap. The
-- agency's existence is a shared lock the day close's reads of agencias_banca do not wait on.
CREATE OR REPLACE PROCEDURE b_terminal_agencia(IN p_agencia VARCHAR(10), OUT p_hay BIGINT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO venta_agencia (cod_agencia) VALUES (p_agencia) ON DUPLICATE KEY UPDATE cod_agencia = cod_agencia;
  -- A shared lock: the agency as last committed, not as an older snapshot shows it, and kept until the
  -- sale ends, so a deletion of the agency waits for the sale and then finds it.
  SELECT COUNT(*) INTO p_hay FROM agencias_banca WHERE codigo_age = p_agencia LOCK IN SHARE MODE;
END$$

-- Every new agency's sales lock, whoever makes the agency (the console, a load, the administrator),
-- and the new code's when an agency's code is changed by hand.
CREATE OR REPLACE TRIGGER agencias_venta_alta AFTER INSERT ON agencias_banca FOR EACH ROW
  INSERT IGNORE INTO venta_agencia (cod_agencia) VALUES (NEW.codigo_age)$$

CREATE OR REPLACE TRIGGER agencias_venta_cambio AFTER UPDATE ON agencias_banca FOR EACH ROW
BEGIN
  IF NOT (BINARY NEW.codigo_age <=> BINARY OLD.codigo_age) THEN
    INSERT IGNORE INTO venta_agencia (cod_agencia) VALUES (NEW.codigo_age);
  END IF;
END$$

-- A ticket's row of suma_ticket, made when there is none yet with p_suma, the sum of its valid lines
-- there as the caller read them (a terminal's first write of the ticket: no row was there, so no
-- terminal's line of it is missing from that count), and a number of its own (gen). It is made by
-- INSERT alone, never after a read of its key: inside a trigger a read locks, and a read of a key not
-- there yet would lock the gap where other agencies' sales insert theirs (two such sales would
-- deadlock inserting). A row of an earlier day (the ticket number's lines of that day, which the day
-- close moves to the history) that a write of a later day finds is made anew for that day: its sum
-- read as last committed, a new number, so the monitor's fold, which drops the rows of days before
-- today, never drops a row a sale of today counts on.
CREATE OR REPLACE PROCEDURE b_suma_ticket_abrir(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED, IN p_fecha DATE,
                                                IN p_suma DECIMAL(20,2))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_fecha DATE;
  DECLARE v_suma DECIMAL(20,2);
  INSERT IGNORE INTO suma_ticket (cod_agencia, nro_ticket, fecha, suma, gen)
  VALUES (p_agencia, p_nro, p_fecha, p_suma, UUID_SHORT());
  SELECT MAX(fecha) INTO v_fecha FROM suma_ticket WHERE cod_agencia = p_agencia AND nro_ticket = p_nro FOR UPDATE;
  IF v_fecha < p_fecha THEN
    -- The lines of today or later (those of an earlier day leave with its close, and give nothing
    -- back). Made anew in this transaction, the row shows its view as current: the connection is
    -- marked (releer), so the rule reads the lines as last committed.
    SELECT IFNULL(SUM(IF(anulado = 'N' AND fecha >= hoy(), monto, 0)), 0) INTO v_suma
      FROM ren_tickets FORCE INDEX (ren_tickets_de_ticket)
     WHERE nro_ticket = p_nro AND cod_agencia = p_agencia LOCK IN SHARE MODE;
    UPDATE suma_ticket SET fecha = p_fecha, suma = v_suma, version = version + 1, gen = UUID_SHORT(),
                           releer = CONNECTION_ID()
     WHERE cod_agencia = p_agencia AND nro_ticket = p_nro;
  END IF;
END$$

-- A line of today or later written by another account than the terminals' (the administrator's
-- loads): the ticket's row counts it (p_monto 0 for an annulled one), made when there is none, so a
-- ticket with lines of today or later always has its row and a terminal never counts them from its own
-- view (an older one, or one that shows work not committed).
CREATE OR REPLACE PROCEDURE b_suma_ticket_cargar(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED, IN p_fecha DATE,
                                                 IN p_monto DECIMAL(14,2))
  MODIFIES SQL DATA
BEGIN
  INSERT INTO suma_ticket (cod_agencia, nro_ticket, fecha, suma, gen) VALUES (p_agencia, p_nro, p_fecha, p_monto, UUID_SHORT())
  ON DUPLICATE KEY UPDATE suma = suma + p_monto, version = version + 1;
END$$

-- A line of today or later that leaves (p_signo -1) or enters (1) the valid ones by a change or a
-- removal, by any account, or a terminal's new line (p_signo 0 for an annulled one): the ticket's row,
-- when there is one, follows, and counts the change (version).
CREATE OR REPLACE PROCEDURE b_suma_ticket_mover(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED,
                                                IN p_monto DECIMAL(14,2), IN p_signo TINYINT)
  MODIFIES SQL DATA
BEGIN
  UPDATE suma_ticket SET suma = suma + p_signo * p_monto, version = version + 1
   WHERE cod_agencia = p_agencia AND nro_ticket = p_nro;
END$$

-- Whether this terminal's view of the lines of ticket (p_agencia, p_nro) may be older than they are as
-- last committed (p_releer 1): its row of suma_ticket, which counts every change of them (version),
-- is in the view at another version than as last committed, or this connection changed the row once
-- from such a view (releer): its own change shows it the row as current from then on. Called after
-- the row is made (b_suma_ticket_abrir) and before this statement changes it; it locks the row, and
-- marks it when the view is older.
CREATE OR REPLACE PROCEDURE b_suma_ticket_vista(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED,
                                                OUT p_releer TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_vista, v_version, v_releer, v_gen_vista, v_gen BIGINT UNSIGNED;
  -- A plain SELECT reads the view; the locking one the row as last committed. The row's own number
  -- (gen) tells a row made again from the one the view holds.
  SELECT MAX(version), MAX(gen) INTO v_vista, v_gen_vista FROM suma_ticket
   WHERE cod_agencia = p_agencia AND nro_ticket = p_nro;
  SELECT MAX(version), MAX(releer), MAX(gen) INTO v_version, v_releer, v_gen FROM suma_ticket
   WHERE cod_agencia = p_agencia AND nro_ticket = p_nro FOR UPDATE;
  SET v_vista = IF(v_vista <=> v_version AND v_gen_vista <=> v_gen, v_version, NULL);
  SET p_releer = NOT (v_vista <=> v_version) OR IFNULL(v_releer = CONNECTION_ID(), 0);
  -- For the monitor's trigger after a ticket's insert (monitoreo_totales.sql), in the same statement.
  SET @b_suma_releer = p_releer;
  IF NOT (v_vista <=> v_version) AND v_version IS NOT NULL THEN
    UPDATE suma_ticket SET releer = CONNECTION_ID() WHERE cod_agencia = p_agencia AND nro_ticket = p_nro;
  END IF;
END$$

-- The rule of tickets. p_alta 1 for a new ticket (the o_ values are then NULL).
CREATE OR REPLACE PROCEDURE b_terminal_tickets(IN p_alta TINYINT,
                                               IN o_agencia VARCHAR(10), IN o_nro BIGINT UNSIGNED, IN o_fecha DATE,
                                               IN o_monto DECIMAL(14,2), IN o_anulado CHAR(1),
                                               IN n_agencia VARCHAR(10), IN n_nro BIGINT UNSIGNED, IN n_fecha DATE,
                                               IN n_monto DECIMAL(14,2), IN n_anulado CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_cerrado TINYINT;
  DECLARE v_agencia BIGINT;
  IF p_alta THEN
    CALL b_terminal_agencia(n_agencia, v_agencia);
    IF n_fecha < hoy() THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No se vende para un dia anterior a hoy';
    END IF;
    IF NOT n_monto > 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El total de un ticket debe ser mayor que cero';
    END IF;
    -- Compared byte for byte: the column's collation takes 'n' or 'Ñ' for 'N'.
    IF n_anulado IS NULL OR BINARY n_anulado NOT IN ('N', 'X', 'S') THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un ticket se escribe valido (N), en anulacion (X) o anulado (S)';
    END IF;
    IF v_agencia = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La agencia del ticket no existe';
    END IF;
    -- Lines written before their ticket (one transaction may write them in either order) must agree
    -- with it as a line written after it would.
    CALL b_terminal_ticket_lineas(n_agencia, n_nro, n_fecha, n_monto, n_anulado, NULL, 0, 0);
  ELSE
    CALL b_terminal_agencia(o_agencia, v_agencia);
    IF NOT (n_agencia <=> o_agencia AND n_nro <=> o_nro AND n_fecha <=> o_fecha) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La agencia, el numero y la fecha de un ticket no cambian';
    END IF;
    IF o_anulado = 'S' AND NOT (n_anulado <=> 'S') THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un ticket anulado no vuelve a ser valido';
    END IF;
    SET v_cerrado = o_fecha <> hoy() OR ticket_est_lot(o_agencia, o_nro) <> 0;
    IF v_cerrado AND NOT (n_monto <=> o_monto) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El ticket no puede cambiar despues del cierre de sus sorteos';
    END IF;
    IF NOT (n_monto <=> o_monto) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El total de un ticket no cambia despues de vendido';
    END IF;
    IF v_cerrado AND o_anulado = 'X' AND n_anulado = 'N' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Algun sorteo del ticket ya cerro: solo la oficina decide su anulacion pedida';
    END IF;
    IF v_cerrado AND NOT (n_anulado <=> o_anulado) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = ' No se puede Anular Ticket...Algunas loterias Cerradas';
    END IF;
    -- Its annulment moves only along its way: valid to requested or annulled, requested to annulled or
    -- (a request given up) back to valid.
    IF NOT (BINARY n_anulado <=> BINARY o_anulado)
       AND NOT ((BINARY o_anulado = 'N' AND BINARY n_anulado IN ('X', 'S'))
                OR (BINARY o_anulado = 'X' AND BINARY n_anulado IN ('S', 'N'))) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El estado de anulacion del ticket no admite ese cambio';
    END IF;
  END IF;
END$$

-- A ticket and its lines together: the valid lines never add up to more than its total, every line
-- has its date, none is valid on a ticket annulled or in process ('S'/'X'), and a line already there
-- when the ticket comes is on a draw still open (else a ticket sent after the result would make a
-- line written before it a winner). The lines read are those in ren_tickets plus, for a new line,
-- the one being written (p_fecha, p_monto, p_valida; p_fecha NULL for none).
CREATE OR REPLACE PROCEDURE b_terminal_ticket_lineas(IN p_agencia VARCHAR(10), IN p_nro BIGINT UNSIGNED,
                                                     IN p_fecha_ticket DATE, IN p_total DECIMAL(14,2),
                                                     IN p_anulado CHAR(1), IN p_fecha DATE,
                                                     IN p_monto DECIMAL(14,2), IN p_valida TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_suma, v_ultima DECIMAL(20,2);
  DECLARE v_validas, v_otra_fecha, v_cerradas BIGINT;
  DECLARE v_releer TINYINT;
  DECLARE v_cabe TINYINT DEFAULT 1;
  SELECT IFNULL(SUM(IF(anulado = 'N' AND fecha >= hoy(), monto, 0)), 0), IFNULL(SUM(anulado = 'N'), 0),
         IFNULL(SUM(NOT (fecha <=> p_fecha_ticket)), 0),
         IFNULL(SUM(anulado = 'N' AND b_linea_cerrada(fecha, cod_loteria)), 0)
    INTO v_suma, v_validas, v_otra_fecha, v_cerradas
    FROM ren_tickets WHERE nro_ticket = p_nro AND cod_agencia = p_agencia;
  -- The sum as last committed (and as this transaction left it), not as its snapshot shows the lines.
  CALL b_suma_ticket_abrir(p_agencia, p_nro, IFNULL(p_fecha, p_fecha_ticket), v_suma);
  -- The lines above were read as this transaction's view shows them (a locking read of their range
  -- would hold the day close behind a sale held open). Where that view may be older than a change of
  -- them (another device's line of this ticket, an annulment), they are read again, as last
  -- committed, so that a ticket sent after its draw closed meets every line written before it.
  CALL b_suma_ticket_vista(p_agencia, p_nro, v_releer);
  SELECT suma INTO v_ultima FROM suma_ticket WHERE cod_agencia = p_agencia AND nro_ticket = p_nro FOR UPDATE;
  IF v_releer THEN
    SELECT IFNULL(SUM(anulado = 'N'), 0), IFNULL(SUM(NOT (fecha <=> p_fecha_ticket)), 0),
           IFNULL(SUM(anulado = 'N' AND b_linea_cerrada(fecha, cod_loteria)), 0)
      INTO v_validas, v_otra_fecha, v_cerradas
      FROM ren_tickets FORCE INDEX (ren_tickets_de_ticket)
       WHERE nro_ticket = p_nro AND cod_agencia = p_agencia LOCK IN SHARE MODE;
  END IF;
  IF p_fecha IS NOT NULL THEN
    SET v_otra_fecha = v_otra_fecha + IF(p_fecha <=> p_fecha_ticket, 0, 1);
    IF p_valida THEN
      SET v_validas = v_validas + 1;
      UPDATE suma_ticket SET suma = suma + p_monto, version = version + 1
       WHERE cod_agencia = p_agencia AND nro_ticket = p_nro AND suma + p_monto <= p_total;
      SET v_cabe = ROW_COUNT() > 0;
    ELSE
      CALL b_suma_ticket_mover(p_agencia, p_nro, 0, 0);
    END IF;
  ELSE
    SET v_cabe = v_ultima <= p_total;
  END IF;
  IF v_otra_fecha > 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Una jugada lleva la fecha de su ticket';
  END IF;
  IF v_validas > 0 AND p_anulado <> 'N' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un ticket anulado o en anulacion no lleva jugadas validas';
  END IF;
  IF NOT v_cabe THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Las jugadas del ticket suman mas que su total';
  END IF;
  IF v_cerradas > 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sorteo cerrado: el ticket llega despues del cierre de sus jugadas';
  END IF;
END$$

-- The rule of today's lines. p_alta 1 for a new line (the o_ values are then NULL).
CREATE OR REPLACE PROCEDURE b_terminal_ren_tickets(IN p_alta TINYINT,
    IN o_agencia VARCHAR(10), IN o_nro BIGINT UNSIGNED, IN o_fecha DATE, IN o_loteria VARCHAR(40),
    IN o_numero VARCHAR(20), IN o_signo VARCHAR(20), IN o_monto DECIMAL(14,2), IN o_anulado CHAR(1),
    IN n_agencia VARCHAR(10), IN n_nro BIGINT UNSIGNED, IN n_fecha DATE, IN n_loteria VARCHAR(40),
    IN n_numero VARCHAR(20), IN n_signo VARCHAR(20), IN n_monto DECIMAL(14,2), IN n_anulado CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_cerrado TINYINT;
  DECLARE v_fecha DATE;
  DECLARE v_total DECIMAL(14,2);
  DECLARE v_anulado CHAR(1);
  DECLARE v_agencia BIGINT;
  DECLARE v_suma DECIMAL(20,2);
  DECLARE v_releer TINYINT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_anulado = NULL;
  IF p_alta THEN
    CALL b_terminal_agencia(n_agencia, v_agencia);
    -- Its ticket, when it is there, locked next, before anything reads. A ticket not there yet (its
    -- lines come first) leaves the gap of its key locked until the transaction ends; only this
    -- agency's sales insert there, and they wait for its row above.
    SELECT fecha, monto_total, anulado INTO v_fecha, v_total, v_anulado
      FROM tickets WHERE cod_agencia = n_agencia AND nro_ticket = n_nro FOR UPDATE;
    CALL b_terminal_linea_nueva(n_fecha, n_loteria);
    -- Compared byte for byte: the column's collation takes 'n' or 'Ñ' for 'N'.
    IF n_anulado IS NULL OR BINARY n_anulado NOT IN ('N', 'S') THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Una jugada se escribe valida (N) o anulada (S)';
    END IF;
    IF NOT n_monto > 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El monto de una jugada debe ser mayor que cero';
    END IF;
    IF v_agencia = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La agencia de la jugada no existe';
    END IF;
    IF v_anulado IS NOT NULL THEN
      IF n_anulado = 'N' AND v_anulado <> 'N' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El ticket esta anulado o en anulacion: no admite jugadas';
      END IF;
      CALL b_terminal_ticket_lineas(n_agencia, n_nro, v_fecha, v_total, v_anulado, n_fecha, n_monto,
                                    n_anulado = 'N');
    ELSE
      -- No ticket yet: the line is counted (an annulled one as a change alone), and its ticket, when
      -- it comes, is held to the sum and meets the line.
      SELECT IFNULL(SUM(monto), 0) INTO v_suma FROM ren_tickets
       WHERE nro_ticket = n_nro AND cod_agencia = n_agencia AND anulado = 'N' AND fecha >= hoy();
      CALL b_suma_ticket_abrir(n_agencia, n_nro, n_fecha, v_suma);
      CALL b_suma_ticket_vista(n_agencia, n_nro, v_releer);
      CALL b_suma_ticket_mover(n_agencia, n_nro, n_monto, n_anulado = 'N');
    END IF;
  ELSE
    CALL b_terminal_agencia(o_agencia, v_agencia);
    SET v_cerrado = b_linea_cerrada(o_fecha, o_loteria);
    IF NOT (n_loteria <=> o_loteria AND BINARY n_numero <=> BINARY o_numero AND BINARY n_signo <=> BINARY o_signo
            AND n_monto <=> o_monto AND n_fecha <=> o_fecha AND n_agencia <=> o_agencia AND n_nro <=> o_nro) THEN
      IF v_cerrado OR b_linea_cerrada(n_fecha, n_loteria) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La jugada no puede cambiar despues del cierre de su sorteo';
      END IF;
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Una jugada vendida no cambia: el terminal solo puede anularla';
    END IF;
    IF v_cerrado AND NOT (n_anulado <=> o_anulado) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = ' No se puede Anular Ticket...Algunas loterias Cerradas';
    END IF;
    IF o_anulado = 'S' AND NOT (n_anulado <=> 'S') THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Una jugada anulada no vuelve a ser valida';
    END IF;
    -- Its annulment is the one change: valid to annulled. Any other state (one the settlement does not
    -- count as valid) taken and then left would bring back a line without its ticket's checks.
    IF NOT (BINARY n_anulado <=> BINARY o_anulado) AND NOT (BINARY o_anulado = 'N' AND BINARY n_anulado = 'S') THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Una jugada solo pasa de valida (N) a anulada (S)';
    END IF;
    -- The annulment moves the ticket's row (the trigger, after this rule): whether this view of its
    -- lines is older is settled before that.
    IF NOT (n_anulado <=> o_anulado) THEN
      CALL b_suma_ticket_vista(o_agencia, o_nro, v_releer);
    END IF;
  END IF;
END$$

-- The rule of the history's lines: none of the terminals'.
CREATE OR REPLACE PROCEDURE b_terminal_historico_ren_tickets()
  NO SQL
BEGIN
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un terminal no escribe jugadas en el historico';
END$$

-- The rule of prizes: only the payment.
CREATE OR REPLACE PROCEDURE b_terminal_premios_agencia(IN p_igual TINYINT, IN o_estado CHAR(1), IN n_estado CHAR(1),
                                                       IN o_pago DATE, IN n_pago DATE)
  READS SQL DATA
BEGIN
  IF NOT p_igual THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un terminal solo registra el pago de un premio';
  END IF;
  IF o_estado = 'C' AND n_estado <> 'C' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un premio pagado no vuelve a estar pendiente';
  END IF;
  IF o_estado = 'C' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El premio ya fue pagado';
  END IF;
  IF n_estado = 'C' AND NOT (n_pago <=> hoy()) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un premio se paga con la fecha de hoy';
  END IF;
  IF n_estado <> 'C' AND NOT (n_pago <=> o_pago) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La fecha de pago de un premio la pone solo su pago';
  END IF;
END$$

-- The rule of the devices' connections: any write but of the key. (The sequence ren_tickets_id the
-- account only reads; a line's id is the line triggers' own, lineas.sql.)
CREATE OR REPLACE PROCEDURE b_terminal_age_conexiones(IN p_clave_igual TINYINT)
  NO SQL
BEGIN
  IF NOT p_clave_igual THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La agencia y el equipo de una conexion no cambian';
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_terminal_alta BEFORE INSERT ON tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_tickets(1, NULL, NULL, NULL, NULL, NULL,
                            NEW.cod_agencia, NEW.nro_ticket, NEW.fecha, NEW.monto_total, NEW.anulado);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_terminal_cambio BEFORE UPDATE ON tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_tickets(0, OLD.cod_agencia, OLD.nro_ticket, OLD.fecha, OLD.monto_total, OLD.anulado,
                            NEW.cod_agencia, NEW.nro_ticket, NEW.fecha, NEW.monto_total, NEW.anulado);
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_terminal_alta BEFORE INSERT ON ren_tickets FOR EACH ROW
  PRECEDES ren_tickets_clase_alta
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_ren_tickets(1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                NEW.cod_agencia, NEW.nro_ticket, NEW.fecha, NEW.cod_loteria, NEW.numero, NEW.signo,
                                NEW.monto, NEW.anulado);
  END IF;
END$$

CREATE OR REPLACE TRIGGER historico_ren_tickets_terminal_alta BEFORE INSERT ON historico_ren_tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_historico_ren_tickets();
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_terminal_cambio BEFORE UPDATE ON ren_tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_ren_tickets(0, OLD.cod_agencia, OLD.nro_ticket, OLD.fecha, OLD.cod_loteria, OLD.numero, OLD.signo,
                                OLD.monto, OLD.anulado,
                                NEW.cod_agencia, NEW.nro_ticket, NEW.fecha, NEW.cod_loteria, NEW.numero, NEW.signo,
                                NEW.monto, NEW.anulado);
  END IF;
  -- Every account's change of a line's validity, amount or ticket moves its ticket's sum.
  IF NOT ((NEW.anulado = 'N') <=> (OLD.anulado = 'N') AND NEW.monto <=> OLD.monto
          AND NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket) THEN
    IF OLD.anulado = 'N' THEN
      CALL b_suma_ticket_mover(OLD.cod_agencia, OLD.nro_ticket, OLD.monto, -1);
    END IF;
    IF NEW.anulado = 'N' THEN
      CALL b_suma_ticket_mover(NEW.cod_agencia, NEW.nro_ticket, NEW.monto, 1);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER premios_agencia_terminal_cambio BEFORE UPDATE ON premios_agencia FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    -- A payment that names no date is paid today; one that names another is refused.
    IF OLD.estado = 'N' AND NEW.estado = 'C' AND NEW.fecha_pago IS NULL THEN
      SET NEW.fecha_pago = hoy();
    END IF;
    CALL b_terminal_premios_agencia(
      NEW.id_premio <=> OLD.id_premio AND NEW.id_ren <=> OLD.id_ren AND NEW.fecha <=> OLD.fecha
      AND NEW.codigo_age <=> OLD.codigo_age AND NEW.codigo_ban <=> OLD.codigo_ban
      AND NEW.nro_ticket <=> OLD.nro_ticket AND NEW.cod_loteria <=> OLD.cod_loteria
      AND BINARY NEW.numero <=> BINARY OLD.numero AND BINARY NEW.signo <=> BINARY OLD.signo
      AND NEW.monto <=> OLD.monto AND NEW.valor_pre <=> OLD.valor_pre AND NEW.factor <=> OLD.factor
      AND NEW.tipo <=> OLD.tipo,
      OLD.estado, NEW.estado, OLD.fecha_pago, NEW.fecha_pago);
  END IF;
END$$

CREATE OR REPLACE TRIGGER age_conexiones_terminal_alta BEFORE INSERT ON age_conexiones FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_age_conexiones(1);
  END IF;
END$$

CREATE OR REPLACE TRIGGER age_conexiones_terminal_cambio BEFORE UPDATE ON age_conexiones FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_age_conexiones(NEW.cod_agencia <=> OLD.cod_agencia AND NEW.ide <=> OLD.ide);
  END IF;
END$$

DELIMITER ;
