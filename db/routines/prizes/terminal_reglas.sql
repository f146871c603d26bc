-- What the terminals' account may not write, whatever statement its program sends. The terminals are a
-- peer program whose statements we do not choose; their account 'gvb_terminal' writes tickets, lines
-- and payments directly, so the server itself refuses, for that account only:
--   a line (ren_tickets, historico_ren_tickets) for a day before today, or for a draw already closed
--     on the server's clock (est_lot: the lottery does not play today, has no closing hour today, or
--     that hour has come); a ticket dated before today;
--   a change of a line's lottery, number, sign, amount, date, agency or ticket once its draw closed
--     (the line as it was or as it would be); of a ticket's total once a draw of it closed;
--   a change of what names a row for life, at any time: a ticket's agency, number and date (its lines
--     and prizes name it by them), a device connection's agency and device, a prize's id and line (below);
--     a line's id no account may change (lineas.sql);
--   an annulment once a draw of the ticket closed (ticket_est_lot, the annulment rule of anularb):
--     a ticket to 'X' or 'S', a line's anulado changed; a ticket put back from 'S' to 'N'. Putting
--     back a request in process ('X' to 'N') is always allowed;
--   on a prize row anything but its payment: its amount, line, ticket, agency, bank, draw, play or
--     factor changed; a paid prize set back to unpaid or paid again.
--   any write inside an XA transaction (b_sin_xa, sesion.sql): a prepared one would outlive the
--     terminal's connection and keep its row locks where the lock watchdog cannot end it. Every table the
--     account may write has a trigger for each write it may do that checks it.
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

CREATE OR REPLACE TRIGGER tickets_terminal_alta BEFORE INSERT ON tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    IF NEW.fecha < hoy() THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No se vende para un dia anterior a hoy';
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_terminal_cambio BEFORE UPDATE ON tickets FOR EACH ROW
BEGIN
  DECLARE v_cerrado TINYINT;
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    IF NOT (NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket AND NEW.fecha <=> OLD.fecha) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La agencia, el numero y la fecha de un ticket no cambian';
    END IF;
    SET v_cerrado = OLD.fecha <> hoy() OR ticket_est_lot(OLD.cod_agencia, OLD.nro_ticket) <> 0;
    IF v_cerrado AND NOT (NEW.monto_total <=> OLD.monto_total) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El ticket no puede cambiar despues del cierre de sus sorteos';
    END IF;
    IF v_cerrado AND NEW.anulado <> OLD.anulado AND NOT (OLD.anulado = 'X' AND NEW.anulado = 'N') THEN
      IF NEW.anulado = 'N' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un ticket anulado no vuelve a ser valido despues del cierre';
      END IF;
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = ' No se puede Anular Ticket...Algunas loterias Cerradas';
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_terminal_alta BEFORE INSERT ON ren_tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_linea_nueva(NEW.fecha, NEW.cod_loteria);
  END IF;
END$$

CREATE OR REPLACE TRIGGER historico_ren_tickets_terminal_alta BEFORE INSERT ON historico_ren_tickets FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    CALL b_terminal_linea_nueva(NEW.fecha, NEW.cod_loteria);
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_terminal_cambio BEFORE UPDATE ON ren_tickets FOR EACH ROW
BEGIN
  DECLARE v_cerrado TINYINT;
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    SET v_cerrado = b_linea_cerrada(OLD.fecha, OLD.cod_loteria);
    IF NOT (NEW.cod_loteria <=> OLD.cod_loteria AND BINARY NEW.numero <=> BINARY OLD.numero
            AND BINARY NEW.signo <=> BINARY OLD.signo AND NEW.monto <=> OLD.monto AND NEW.fecha <=> OLD.fecha
            AND NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket)
       AND (v_cerrado OR b_linea_cerrada(NEW.fecha, NEW.cod_loteria)) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La jugada no puede cambiar despues del cierre de su sorteo';
    END IF;
    IF v_cerrado AND NEW.anulado <> OLD.anulado THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = ' No se puede Anular Ticket...Algunas loterias Cerradas';
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER premios_agencia_terminal_cambio BEFORE UPDATE ON premios_agencia FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    IF NOT (NEW.id_premio <=> OLD.id_premio AND NEW.id_ren <=> OLD.id_ren AND NEW.fecha <=> OLD.fecha
            AND NEW.codigo_age <=> OLD.codigo_age AND NEW.codigo_ban <=> OLD.codigo_ban
            AND NEW.nro_ticket <=> OLD.nro_ticket AND NEW.cod_loteria <=> OLD.cod_loteria
            AND BINARY NEW.numero <=> BINARY OLD.numero AND BINARY NEW.signo <=> BINARY OLD.signo
            AND NEW.monto <=> OLD.monto AND NEW.valor_pre <=> OLD.valor_pre AND NEW.factor <=> OLD.factor
            AND NEW.tipo <=> OLD.tipo) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un terminal solo registra el pago de un premio';
    END IF;
    IF OLD.estado = 'C' AND NEW.estado <> 'C' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un premio pagado no vuelve a estar pendiente';
    END IF;
    IF OLD.estado = 'C' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El premio ya fue pagado';
    END IF;
  END IF;
END$$

-- The devices' connections: the account writes them freely but for their key. (The sequence
-- ren_tickets_id it only reads; a line's id is the line triggers' own, lineas.sql.)
CREATE OR REPLACE TRIGGER age_conexiones_terminal_alta BEFORE INSERT ON age_conexiones FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' AND @@in_transaction THEN
    CALL b_sin_xa();
  END IF;
END$$

CREATE OR REPLACE TRIGGER age_conexiones_terminal_cambio BEFORE UPDATE ON age_conexiones FOR EACH ROW
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    IF NOT (NEW.cod_agencia <=> OLD.cod_agencia AND NEW.ide <=> OLD.ide) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La agencia y el equipo de una conexion no cambian';
    END IF;
  END IF;
END$$

DELIMITER ;
