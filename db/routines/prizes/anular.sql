-- Annulment of a ticket of today.
--
--   ticket_est_lot(agency, ticket) -> 0 while the ticket has lines in ren_tickets (it is today's) and
--     every lottery of them is still open (est_lot = 0); 1 otherwise, also for a ticket text that is
--     not a number. It answers exactly 0 or 1 and never raises.
--
--   anularb(ticket, agency, user, bank, token): sets the ticket and every one of its lines in
--     ren_tickets to 'S'. One transaction under row locks on the ticket and its lines; every check is
--     made inside it, so what the console checked before calling may have changed and is refused now:
--       the identity (right 12) with the agency's sub-bank in the bank's sub-tree (b_identidad);
--       the ticket known; its date today; anulado 'N' ('S' already annulled, 'X' in process);
--       every lottery of its lines still open (ticket_est_lot = 0).
--     A refusal rolls back, audits the attempt and raises '45000' with the text for the user
--     (b_rechazo); success writes one audit row. Two consoles annulling the same ticket at once: the
--     second waits for the first's lock and then finds it annulled. The agency's terminals' sales lock
--     (venta_agencia) is taken before the ticket, in the terminals' order.
--     Nothing else changes: the day's figures are built at the close from the lines not annulled, and
--     the availability of a number (age_disp_num) counts only lines not annulled, so it rises at once.
DELIMITER $$

CREATE OR REPLACE FUNCTION ticket_est_lot(p_agencia TEXT, p_ticket TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_ticket TEXT DEFAULT TRIM(IFNULL(p_ticket, ''));
  DECLARE v_nro BIGINT UNSIGNED;
  IF v_ticket NOT REGEXP '^[0-9]{1,19}$' THEN
    RETURN 1;
  END IF;
  SET v_nro = CAST(v_ticket AS UNSIGNED);
  IF NOT EXISTS (SELECT 1 FROM ren_tickets WHERE cod_agencia = p_agencia AND nro_ticket = v_nro) THEN
    RETURN 1;
  END IF;
  IF EXISTS (SELECT 1 FROM (SELECT DISTINCT cod_loteria FROM ren_tickets
                             WHERE cod_agencia = p_agencia AND nro_ticket = v_nro) l
              WHERE est_lot(l.cod_loteria) <> 0) THEN
    RETURN 1;
  END IF;
  RETURN 0;
END$$

CREATE OR REPLACE PROCEDURE anularb(IN p_ticket TEXT, IN p_agencia TEXT, IN p_usuario TEXT, IN p_banca TEXT,
                                    IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('anularb ticket=', IFNULL(p_ticket, ''), ' agencia=', IFNULL(p_agencia, ''));
  DECLARE v_ticket TEXT DEFAULT TRIM(IFNULL(p_ticket, ''));
  DECLARE v_nro BIGINT UNSIGNED DEFAULT NULL;
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_fecha DATE;
  DECLARE v_anulado CHAR(1);
  DECLARE v_lineas INT;
  DECLARE v_err VARCHAR(200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('anularb', 12);
  START TRANSACTION;

  -- The agency as stored (the argument may differ in case or trailing blanks); its sub-bank must lie
  -- in the caller's sub-tree.
  SET v_agencia = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = IFNULL(p_agencia, ''));
  SET v_err = b_identidad(p_usuario, p_banca, p_token, IFNULL(cualbanca(v_agencia), ''), 12);
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;

  IF v_ticket REGEXP '^[0-9]{1,19}$' AND v_agencia IS NOT NULL THEN
    SET v_nro = CAST(v_ticket AS UNSIGNED);
    -- The agency's sales lock first, as its terminals take it before their tickets and lines: an
    -- annulment a device has begun on the same ticket ends first (then this finds it), never in a
    -- deadlock with this one.
    DO (SELECT COUNT(*) FROM venta_agencia WHERE cod_agencia = v_agencia FOR UPDATE);
    SELECT fecha, anulado INTO v_fecha, v_anulado
      FROM tickets WHERE cod_agencia = v_agencia AND nro_ticket = v_nro FOR UPDATE;
  END IF;
  IF v_fecha IS NULL THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'No existen registros!!!');
  END IF;
  IF v_fecha <> hoy() THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'El ticket no corresponde a la fecha actual');
  END IF;
  IF v_anulado = 'S' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'El ticket ya fue anulado');
  END IF;
  IF v_anulado <> 'N' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'El ticket se encuentra en proceso, no puede ser anulado');
  END IF;

  -- The lines, locked with the ticket; their lotteries are checked under the lock.
  SELECT COUNT(*) INTO v_lineas FROM ren_tickets WHERE cod_agencia = v_agencia AND nro_ticket = v_nro FOR UPDATE;
  IF ticket_est_lot(v_agencia, v_nro) <> 0 THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, ' No se puede Anular Ticket...Algunas loterias Cerradas');
  END IF;

  UPDATE tickets SET anulado = 'S' WHERE cod_agencia = v_agencia AND nro_ticket = v_nro;
  UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = v_agencia AND nro_ticket = v_nro;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' lineas=', v_lineas));
  COMMIT;
END$$

DELIMITER ;
