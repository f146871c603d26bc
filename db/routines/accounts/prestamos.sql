-- Loans of agencies and sub-banks, and the agencies' fixed charges. Both enter the day rows at the day
-- open (acc_abrir_dias): a loan's instalment is collected, and a fixed charge posted, on the days of its
-- mask (bit 1 Monday ... 64 Sunday) after the day it was made.
--
--   bl_prestamos(receiver, agency, status, kind, bank, user, token)      rights 39 (agencies) / 48 (sub-banks)
--       the loans of the kind ('age' agencies, 'rec' sub-banks) whose borrower lies in the receiver's
--       sub-tree ("Todos": the bank's whole sub-tree; a code: that code's, inside the bank's), of one agency
--       or of all ("Todas" or ''), by status: 'pendiente' a balance left, 'cancelado' paid off, 'todos'.
--       Columns cod, nombre, monto, abono, saldo (monto less the collections), fecha, LMMJVSD (the mask,
--       Monday first), descripcion, receptor, cod_ban_aut, usuario, id.
--   bl_prestamo_ope(id, borrower, concept, amount, instalment, mask, receiver, op, bank, user, token)
--       -> resul. op 'AA'/'RA' adds a loan of an agency / a sub-bank (amount > 0, 0 < instalment <=
--       amount, mask 1..127; the agency's receiver is its owner whatever the argument says, a sub-bank's
--       the sub-bank itself); 'AM'/'RM' changes the concept, instalment (> 0) and mask only, from the next
--       day open on (the day of the change is kept in modificado); 'AE'/'RE' deletes a loan with no
--       collection. A loan with collections is taken back only when its borrower was set aside by the
--       day open of its first day out (acc_fuera_rango, causa 'apertura': that day's fixed-charge postings
--       and collections took it out; a late result, a closing or a charge sets a code aside with no
--       cause a loan answers for) and this loan collected on that day: its collections from that day on
--       go (never one of an earlier day: the first day out is not moved), the borrower is recomputed from
--       the first day out, and the deletion stands only if that brings it back in range, within the
--       user's window for charges. A loan left with earlier collections stays, ended at what it collected
--       (monto = its collections: it is the entry taken back, and no later day open collects it again);
--       no other loan's amount changes. Anything else: 'No se puede eliminar: el prestamo tiene cobros'. A new loan whose amount, on top of the borrower's
--       balance and of what its fixed charges and loans will post (acc_margen_error, cuentas.sql), would
--       take the balance out of range is refused; the borrower's 'acc:' row is held from before that
--       check to the commit, so two writers of one borrower's margin go one after the other. The
--       identity with its token, the borrower strictly below the bank and a loan changed or deleted only
--       by the bank that granted it (cod_ban_aut) or one above that one (acc_escritura_error, duenio.sql).
--       A refusal raises '45000' with its text and changes nothing.
--   AgrCarAge(agency, concept, amount, mask, state)   right 40: a fixed charge of an agency of the session's
--       sub-tree, amount > 0, mask 1..127, state "Activado" ('A') or "Desactivado" ('D'), dated today,
--       entered by the session's bank (banca). Its checks run under the agency's 'acc:' row, held to the
--       commit.
--   A day's instalments of one borrower, and a day's active fixed charges of one agency, are one figure of
--   its day row (DECIMAL(14,2)): a loan or an active charge that would take their sum beyond it is refused.
--   EliCarAge(id)                                      right 41: deletes the charge; its postings stay. Only
--       the bank that entered it, or one above that one. One exception: when the agency was set aside by
--       the day open of its first day out (causa 'apertura') and this charge posted on that day, its
--       postings from that day on go with it when removing them brings it back in range and the user's
--       window for charges reaches that day; never one of an earlier day.
--   AgrCarAge and EliCarAge name no caller: the session supplies it, its right and its bank's scope.
--
-- Internal: acc_postear_dia(d) posts the fixed charges and collects the instalments of day d (each once:
-- their keys are (charge, day) and (loan, day)); acc_abrir_dias calls it for every day it opens.
DELIMITER $$

CREATE OR REPLACE FUNCTION acc_mascara_texto(p_mask INT) RETURNS CHAR(7) CHARSET ascii
  DETERMINISTIC NO SQL
  RETURN CONCAT(p_mask & 1 > 0, p_mask & 2 > 0, p_mask & 4 > 0, p_mask & 8 > 0, p_mask & 16 > 0, p_mask & 32 > 0,
                p_mask & 64 > 0)$$

-- A whole number from 1 to 127 given as text, or NULL.
CREATE OR REPLACE FUNCTION acc_mascara(p_texto TEXT) RETURNS INT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v TEXT DEFAULT TRIM(IFNULL(p_texto, ''));
  IF v NOT REGEXP '^[0-9]{1,3}$' OR CAST(v AS UNSIGNED) < 1 OR CAST(v AS UNSIGNED) > 127 THEN
    RETURN NULL;
  END IF;
  RETURN CAST(v AS UNSIGNED);
END$$

CREATE OR REPLACE PROCEDURE acc_postear_dia(IN p_dia DATE)
  MODIFIES SQL DATA
BEGIN
  INSERT IGNORE INTO cargos_fijos_apl (id_cargo, cod_agencia, fecha, monto)
  SELECT id, cod_agencia, p_dia, monto FROM desc_cargos_fijos
   WHERE estado = 'A' AND fecha < p_dia AND mask & (1 << WEEKDAY(p_dia)) <> 0;
  INSERT IGNORE INTO prestamos_cobros (id_prestamo, fecha, monto)
  SELECT p.id, p_dia, LEAST(p.abono, p.monto - IFNULL(c.cobrado, 0))
    FROM prestamos p
    LEFT JOIN (SELECT id_prestamo, SUM(monto) AS cobrado FROM prestamos_cobros GROUP BY id_prestamo) c
      ON c.id_prestamo = p.id
   WHERE p.fecha < p_dia AND p.mask & (1 << WEEKDAY(p_dia)) <> 0 AND p.monto - IFNULL(c.cobrado, 0) > 0;
END$$

CREATE OR REPLACE PROCEDURE bl_prestamos(IN p_receptor TEXT, IN p_agencia TEXT, IN p_estado TEXT, IN p_tipo TEXT,
                                         IN p_banca TEXT, IN p_usuario TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_rec VARCHAR(10) DEFAULT TRIM(LEFT(IFNULL(p_receptor, ''), 10));
  DECLARE v_age VARCHAR(10) DEFAULT TRIM(LEFT(IFNULL(p_agencia, ''), 10));
  DECLARE v_estado VARCHAR(10) DEFAULT LOWER(TRIM(LEFT(IFNULL(p_estado, ''), 10)));
  DECLARE v_clase CHAR(1) DEFAULT IF(LOWER(TRIM(IFNULL(p_tipo, ''))) = 'rec', 'R', 'A');
  DECLARE v_raiz VARCHAR(10);
  DECLARE v_err VARCHAR(200);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('bl_prestamos ', v_rec, ' ', v_age, ' ', v_estado, ' ', IFNULL(p_tipo, '')), 200);

  CALL b_sesion_exige('bl_prestamos', IF(v_clase = 'R', 48, 39));
  SET v_raiz = IF(v_rec = '' OR v_rec = 'Todos' OR v_rec = 'TT', p_banca, v_rec);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, v_raiz, IF(v_clase = 'R', 48, 39));
  IF v_err = '' AND v_raiz <> '0001' AND NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = v_raiz) THEN
    SET v_err = 'El receptor no existe';
  END IF;
  IF v_err = '' AND v_estado <> 'pendiente' AND v_estado <> 'cancelado' AND v_estado <> 'todos' THEN
    SET v_err = 'Estado de prestamo invalido';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;

  SELECT p.cod, IF(p.tipo = 'A', a.nombre_age, d.nombre_ban) AS nombre, p.monto, p.abono,
         p.monto - IFNULL(c.cobrado, 0) AS saldo, p.fecha, acc_mascara_texto(p.mask) AS LMMJVSD, p.descripcion,
         p.receptor, p.cod_ban_aut, p.usuario, p.id
    FROM prestamos p
    LEFT JOIN (SELECT id_prestamo, SUM(monto) AS cobrado FROM prestamos_cobros GROUP BY id_prestamo) c
      ON c.id_prestamo = p.id
    LEFT JOIN agencias_banca a ON p.tipo = 'A' AND a.codigo_age = p.cod
    LEFT JOIN datos_banca d ON p.tipo = 'R' AND d.codigo_ban = p.cod
   WHERE p.tipo = v_clase
     AND (v_raiz = '0001' OR b_subarbol(IF(p.tipo = 'A', a.codigo_ban, p.cod), v_raiz))
     AND (v_clase = 'R' OR v_age = '' OR v_age = 'Todas' OR p.cod = v_age)
     AND (v_estado = 'todos' OR (v_estado = 'pendiente') = (p.monto - IFNULL(c.cobrado, 0) > 0))
   ORDER BY p.cod, p.id;
END$$

CREATE OR REPLACE PROCEDURE bl_prestamo_ope(IN p_id TEXT, IN p_cod TEXT, IN p_desc TEXT, IN p_monto TEXT,
                                            IN p_abono TEXT, IN p_mask TEXT, IN p_receptor TEXT, IN p_op TEXT,
                                            IN p_banca TEXT, IN p_usuario TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_op VARCHAR(2) DEFAULT UPPER(TRIM(LEFT(IFNULL(p_op, ''), 2)));
  DECLARE v_clase CHAR(1) DEFAULT LEFT(UPPER(TRIM(IFNULL(p_op, ''))), 1);
  DECLARE v_derecho INT DEFAULT IF(LEFT(UPPER(TRIM(IFNULL(p_op, ''))), 1) = 'R', 48, 39);
  DECLARE v_cod VARCHAR(10);
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_quien VARCHAR(10);
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_monto, v_abono DECIMAL(14,2);
  DECLARE v_mask INT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_resul VARCHAR(100);
  DECLARE v_fuera DATE;
  DECLARE v_mal TINYINT;
  DECLARE v_n INT;
  DECLARE v_suma DECIMAL(30,2);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('bl_prestamo_ope ', IFNULL(p_op, ''), ' id=', IFNULL(p_id, ''), ' ',
                                           IFNULL(p_cod, ''), ' monto=', IFNULL(p_monto, ''), ' abono=',
                                           IFNULL(p_abono, ''), ' dias=', IFNULL(p_mask, ''), ' ', IFNULL(p_desc, '')), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('bl_prestamo_ope', IF(LEFT(UPPER(TRIM(IFNULL(p_op, ''))), 1) = 'R', 48, 39));
  IF v_op NOT IN ('AA', 'AM', 'AE', 'RA', 'RM', 'RE') THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'Operacion invalida');
  END IF;
  START TRANSACTION;
  -- The borrower: given for a new loan, the loan's own otherwise.
  IF RIGHT(v_op, 1) = 'A' THEN
    SET v_cod = TRIM(LEFT(IFNULL(p_cod, ''), 10));
  ELSE
    IF TRIM(IFNULL(p_id, '')) REGEXP '^[0-9]{1,18}$' THEN
      -- Read only: its row is locked after the borrower's 'acc:' row (below).
      SELECT id, cod, cod_ban_aut INTO v_id, v_cod, v_quien FROM prestamos
       WHERE id = CAST(TRIM(p_id) AS UNSIGNED) AND tipo = v_clase;
    END IF;
    IF v_id IS NULL THEN
      CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'El prestamo no existe');
    END IF;
  END IF;
  -- The borrower's 'acc:' row, held to the commit, before any read that locks a row (a read inside a
  -- SET or an IF does: the owner's look-up, the identity's and the reach's): a recomputation of every
  -- code holds that row and then writes through the agency's row, and would deadlock with a loan that
  -- held the agency's row while it waited for the 'acc:' one. Every later read this writer decides on
  -- is a locking one, so it sees what the writers before it committed. A refusal below rolls it back.
  CALL acc_bloquear(v_cod);
  -- Then the loans' turn: the locking read of the borrower's loans below locks the gap of the loans'
  -- index up to the next borrower's first loan, and a new loan of that neighbour inserts into it. Two
  -- loans of neighbouring borrowers entered at once, each holding its read's gap and inserting into the
  -- other's, would deadlock; one at a time they do not.
  CALL b_bloqueo_turno('prestamos');
  IF v_clase = 'A' THEN
    SET v_duenio = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = v_cod);
  ELSEIF v_cod <> '0001' AND EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = v_cod) THEN
    SET v_duenio = v_cod;
  END IF;
  SET v_err = b_identidad_nombra(p_usuario, p_banca, p_token, v_duenio, v_cod, v_derecho);
  -- A borrower strictly below the bank; a loan changed or deleted only by the bank that granted it or
  -- one above that one.
  IF v_err = '' THEN
    SET v_err = acc_escritura_error(p_banca, p_usuario, v_clase, v_cod, v_quien, NULL);
  END IF;
  -- The loan's row, locked under the borrower's 'acc:' row.
  IF v_err = '' THEN
    IF v_id IS NOT NULL THEN
      SELECT COUNT(*) INTO v_n FROM prestamos WHERE id = v_id FOR UPDATE;
      IF v_n = 0 THEN
        SET v_err = 'El prestamo no existe';
      END IF;
    END IF;
  END IF;
  IF v_err = '' AND RIGHT(v_op, 1) <> 'E' THEN
    SET v_mask = acc_mascara(p_mask), v_abono = acc_monto(p_abono, 0);
    IF RIGHT(v_op, 1) = 'A' THEN
      SET v_err = b_importe_mensaje('Monto', p_monto, 12, 2, 0), v_monto = acc_monto(p_monto, 0);
    ELSE
      SELECT monto INTO v_monto FROM prestamos WHERE id = v_id LOCK IN SHARE MODE;
    END IF;
    SELECT IFNULL(SUM(p.abono), 0) INTO v_suma FROM prestamos p
     WHERE p.tipo = v_clase AND p.cod = v_cod AND p.id <> IFNULL(v_id, 0)
       AND p.monto > (SELECT IFNULL(SUM(c.monto), 0) FROM prestamos_cobros c WHERE c.id_prestamo = p.id)
      LOCK IN SHARE MODE;
    IF v_err = '' THEN
      SET v_err = b_importe_mensaje('Abono', p_abono, 12, 2, 0);
    END IF;
    IF v_err <> '' THEN
      -- the amount's or the instalment's own refusal
      SET v_monto = NULL;
    ELSEIF v_monto <= 0 THEN
      SET v_err = 'El monto del prestamo debe ser mayor que cero';
    ELSEIF v_abono <= 0 THEN
      SET v_err = 'El abono debe ser mayor que cero';
    ELSEIF v_abono > v_monto THEN
      SET v_err = 'El abono no puede ser mayor que el monto del prestamo';
    ELSEIF TRIM(IFNULL(p_mask, '')) REGEXP '^0+$' THEN
      SET v_err = 'Debe seleccionar al menos un dia de cobro';
    ELSEIF v_mask IS NULL THEN
      SET v_err = 'Dias de cobro invalidos';
    ELSEIF v_abono + v_suma > 999999999999.99 THEN
      -- The instalments of one day are one figure of the day row (DECIMAL(14,2)).
      SET v_err = LEFT(CONCAT('Las cuotas de los prestamos de ', v_cod, ' sumarian mas de lo que admite su cuenta'), 128);
    ELSEIF RIGHT(v_op, 1) = 'A' THEN
      -- A loan keeps collecting until it is paid: all of it, on top of the balance and of what the
      -- borrower's fixed charges and other loans will post, must fit its account.
      SET v_err = acc_margen_error(v_cod, 0, v_monto,
                                   CONCAT('El prestamo llevaria el saldo de ', v_cod, ' fuera del rango admitido'));
    END IF;
    IF v_err = '' THEN
      SET v_err = acc_texto_error(p_desc, '');
    END IF;
  END IF;
  -- A loan with collections stays, unless its borrower was set aside by the day open of its first day
  -- out (acc_fuera_rango.causa 'apertura': that day's postings took it out) and this loan collected on
  -- that day: its collections from that day on can go (checked once they are gone, below), and only by
  -- a user whose window reaches that day.
  IF v_err = '' AND RIGHT(v_op, 1) = 'E' THEN
    SELECT COUNT(*) INTO v_n FROM prestamos_cobros WHERE id_prestamo = v_id LOCK IN SHARE MODE;
    IF v_n > 0 THEN
      SELECT MAX(desde) INTO v_fuera FROM acc_fuera_rango WHERE cod = v_cod AND causa = 'apertura'
        LOCK IN SHARE MODE;
      -- Whether it collected on that day, read locked as every read after the borrower's row: a day open
      -- that committed while this writer waited for that row is seen.
      SELECT COUNT(*) INTO v_n FROM prestamos_cobros WHERE id_prestamo = v_id AND fecha = v_fuera LOCK IN SHARE MODE;
      IF v_fuera IS NULL OR v_n = 0 THEN
        SET v_err = 'No se puede eliminar: el prestamo tiene cobros', v_fuera = NULL;
      ELSE
        SET v_err = acc_dia_error(v_fuera, p_usuario, p_banca);
      END IF;
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;

  CASE RIGHT(v_op, 1)
    WHEN 'A' THEN
      INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario)
      VALUES (v_clase, v_cod, IFNULL(p_desc, ''), v_monto, v_abono, v_mask, hoy(), v_duenio, p_banca, p_usuario);
      SET v_id = LAST_INSERT_ID(), v_resul = 'Prestamo registrado';
    WHEN 'M' THEN
      UPDATE prestamos SET descripcion = IFNULL(p_desc, ''), abono = v_abono, mask = v_mask, modificado = hoy()
       WHERE id = v_id;
      SET v_resul = 'Prestamo modificado';
    ELSE
      IF v_fuera IS NULL THEN
        DELETE FROM prestamos WHERE id = v_id;
        SET v_resul = 'Prestamo eliminado';
      ELSE
        DELETE FROM prestamos_cobros WHERE id_prestamo = v_id AND fecha >= v_fuera;
        CALL acc_recalc_uno(v_cod, v_fuera, v_mal);
        IF v_mal THEN
          -- Its collections were not what keeps the borrower out: nothing changes.
          CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'No se puede eliminar: el prestamo tiene cobros');
        END IF;
        SELECT COUNT(*), IFNULL(SUM(monto), 0) INTO v_n, v_suma FROM prestamos_cobros WHERE id_prestamo = v_id
          LOCK IN SHARE MODE;
        IF v_n = 0 THEN
          DELETE FROM prestamos WHERE id = v_id;
          SET v_resul = CONCAT('Prestamo eliminado con sus cobros desde el ', DATE_FORMAT(v_fuera, '%d/%m/%Y'));
        ELSE
          -- Its collections of earlier days stay, and the loan with them, ended at what it collected.
          UPDATE prestamos SET monto = v_suma WHERE id = v_id;
          SET v_resul = CONCAT('Prestamo cerrado con lo cobrado: sus cobros desde el ', DATE_FORMAT(v_fuera, '%d/%m/%Y'),
                               ' fueron quitados');
        END IF;
      END IF;
  END CASE;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' | ', v_resul, ' id=', v_id));
  COMMIT;
  SELECT v_resul AS resul;
END$$

CREATE OR REPLACE PROCEDURE AgrCarAge(IN p_agencia TEXT, IN p_concepto TEXT, IN p_monto TEXT, IN p_mask TEXT,
                                      IN p_estado TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_monto DECIMAL(14,2);
  DECLARE v_mask INT;
  DECLARE v_activos DECIMAL(30,2);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('AgrCarAge ', IFNULL(p_agencia, ''), ' ', IFNULL(p_concepto, ''), ' monto=',
                                           IFNULL(p_monto, ''), ' dias=', IFNULL(p_mask, ''), ' ', IFNULL(p_estado, '')),
                                    1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('AgrCarAge', 40);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET v_monto = acc_monto(p_monto, 0), v_mask = acc_mascara(p_mask);
  SET v_err = acc_escritura_error(v_banca, v_usuario, 'A', TRIM(IFNULL(p_agencia, '')), NULL, NULL);
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  START TRANSACTION;
  -- The agency's 'acc:' row, held to the commit, before the checks that read its charges, loans and
  -- balance (locking reads): a loan or another charge entered at the same time is judged after this one.
  CALL acc_bloquear(TRIM(p_agencia));
  SELECT IFNULL(SUM(monto), 0) INTO v_activos FROM desc_cargos_fijos
   WHERE cod_agencia = TRIM(p_agencia) AND estado = 'A' LOCK IN SHARE MODE;
  IF b_importe_mensaje('Monto', p_monto, 12, 2, 0) <> '' THEN
    SET v_err = b_importe_mensaje('Monto', p_monto, 12, 2, 0);
  ELSEIF v_monto <= 0 THEN
    SET v_err = 'El monto del cargo debe ser mayor que cero';
  ELSEIF v_mask IS NULL THEN
    SET v_err = 'Debe seleccionar al menos un dia de cobro';
  ELSEIF IFNULL(p_estado, '') <> 'Activado' AND IFNULL(p_estado, '') <> 'Desactivado' THEN
    SET v_err = 'Estado invalido: Activado o Desactivado';
  ELSEIF p_estado = 'Activado' AND v_monto + v_activos > 999999999999.99 THEN
    -- The active charges are posted together on a day: one figure of the day row (DECIMAL(14,2)).
    SET v_err = LEFT(CONCAT('Los cargos fijos activos de ', TRIM(p_agencia), ' sumarian mas de lo que admite su cuenta'), 128);
  ELSEIF p_estado = 'Activado'
         AND acc_margen_error(TRIM(p_agencia), 0, v_monto * BIT_COUNT(v_mask) * 53, 'x') <> '' THEN
    -- The charges keep posting day after day: a year of them (53 of each day of their masks), with what
    -- the agency's loans have left to collect, on top of the balance must fit the account, or the day
    -- open could not carry it.
    SET v_err = LEFT(CONCAT('Los cargos fijos activos de ', TRIM(p_agencia),
                            ' llevarian su saldo fuera del rango admitido en el proximo ano'), 128);
  ELSEIF TRIM(IFNULL(p_concepto, '')) = '' THEN
    -- The concept is what the charge is listed and posted as: a charge without one says nothing.
    SET v_err = 'Debe indicar el concepto del cargo';
  ELSE
    SET v_err = acc_texto_error(p_concepto, '');
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha, banca)
  VALUES (TRIM(p_agencia), IFNULL(p_concepto, ''), v_monto, v_mask, IF(p_estado = 'Activado', 'A', 'D'), hoy(), v_banca);
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' id=', LAST_INSERT_ID()));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE EliCarAge(IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_fuera DATE;
  DECLARE v_cod VARCHAR(10);
  DECLARE v_mal TINYINT;
  DECLARE v_quien VARCHAR(10);
  DECLARE v_n INT;
  DECLARE v_err VARCHAR(200);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('EliCarAge ', IFNULL(p_id, '')), 200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('EliCarAge', 41);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  IF TRIM(IFNULL(p_id, '')) REGEXP '^[0-9]{1,18}$' THEN
    -- Read only: its row is locked after the agency's 'acc:' row (below).
    SELECT c.id, c.cod_agencia, c.banca INTO v_id, v_cod, v_quien FROM desc_cargos_fijos c
     WHERE c.id = CAST(TRIM(p_id) AS UNSIGNED);
  END IF;
  IF v_id IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El cargo no existe');
  END IF;
  -- The agency's 'acc:' row before the reach's check, whose reads (inside a SET) lock the network's
  -- rows that a recomputation holding that row writes through; a refusal rolls it back.
  CALL acc_bloquear(v_cod);
  -- Only the bank that entered the charge, or one above it, takes it back.
  SET v_err = acc_escritura_error(v_banca, v_usuario, 'A', v_cod, v_quien, NULL);
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  SELECT COUNT(*) INTO v_n FROM desc_cargos_fijos WHERE id = v_id FOR UPDATE;
  IF v_n = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El cargo no existe');
  END IF;
  DELETE FROM desc_cargos_fijos WHERE id = v_id;
  -- Its postings stay, unless the agency was set aside by the day open of its first day out (causa
  -- 'apertura': that day's postings took it out) and this charge posted on that day: its postings from
  -- that day on go when removing them brings it back in range and the user's window reaches that day.
  -- None of an earlier day ever goes.
  SELECT MAX(desde) INTO v_fuera FROM acc_fuera_rango WHERE cod = v_cod AND causa = 'apertura' LOCK IN SHARE MODE;
  -- Whether it posted on that day, read locked as every read after the agency's row: a day open that
  -- committed while this writer waited for that row is seen.
  SELECT COUNT(*) INTO v_n FROM cargos_fijos_apl WHERE id_cargo = v_id AND fecha = v_fuera LOCK IN SHARE MODE;
  IF v_fuera IS NOT NULL AND acc_dia_error(v_fuera, v_usuario, v_banca) = '' AND v_n > 0 THEN
    SAVEPOINT eli_postings;
    DELETE FROM cargos_fijos_apl WHERE id_cargo = v_id AND fecha >= v_fuera;
    CALL acc_recalc_uno(v_cod, v_fuera, v_mal);
    IF v_mal THEN
      ROLLBACK TO SAVEPOINT eli_postings;
    ELSE
      SET v_texto = CONCAT(v_texto, ' cargos desde ', v_fuera, ' quitados de ', v_cod);
    END IF;
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
