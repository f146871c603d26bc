-- Payments, sends and various charges of agencies and sub-banks, and the lookups over the day rows.
--
-- Writers. Each checks the connection's session first, then the identity its arguments allow, validates
-- everything before its first write, takes the 'acc:<code>' row of bloqueos, writes the movement,
-- recomputes the code's day rows from the movement's date (acc_recalc) and audits; refusals are
-- audited too.
--   b_pago_envio_age(agency, day, amount, description, user, bank, account, document, mode, token)
--       -> the new row's id, or 0 with nothing written (a function: it cannot raise for a refusal).
--       Right 44. Refused: a failed identity (the token is the installation's), an unknown agency or one
--       outside the bank's sub-tree, an amount that does not read by the rule for typed amounts or is 0, a mode other than 0..3, cash
--       (mode 0) with an account other than '0', another mode without an account of that bank or
--       without a document, a day before the user's earliest charge date or after today. A positive
--       amount is a payment received, a negative one a send.
--   b_pagos_envios_rec(sub-bank, day, amount, description, user, bank, account, document, mode)
--       the same for a sub-bank, right 50; a procedure: a refusal raises '45000' with its text. It
--       carries no token: the user and bank must be the session's own. A sub-bank's balance is its debt
--       to its parent: a session never writes the account of its own bank (acc_escritura_error, duenio.sql).
--   cargo_var(agency, day, amount, description, user, bank, concept)            rights 43 or 44
--   cargo_var_rec(sub-bank, day, amount, description, user, bank, concept)     rights 49 or 50
--       a various charge (+ debt, - credit) under a concept offered to the code's owner: a concept of
--       es_sist 0, niveles other than 1, owned by the head bank and available to all, or by a bank
--       above that owner and available to all, or by that owner itself (for a sub-bank the owner is the
--       sub-bank itself). The user and bank must be the session's own; the same amount and day rules.
--   borracarvar(id), borracarvar_rec(id)                                        rights 43 / 49
--       deletes that charge, when its code lies in the session's sub-tree, the session's bank entered
--       it or lies above the bank that did, its day lies in the user's window (as for a posting), and it
--       is not another system's posting (those go only with the deletion of that system's closing).
--
-- Range: the day rows are DECIMAL(14,2). A write whose recomputation would carry a figure of the code
-- beyond it is refused ('El monto deja el saldo de ... fuera del rango admitido'); the payment function,
-- which cannot roll back, checks the figures before it writes (acc_pago_rango_error) and refuses a code
-- a close left out of range (acc_fuera_rango) unless the payment moves it toward the range
-- (acc_hacia_rango); the procedures refuse what their recomputation raises. A write that raises a
-- balance must also leave it room for a year of its fixed charges and what its loans have left to
-- collect (acc_margen_error), so that no day open takes it out of range. A code set aside takes no
-- movement (nor deletion) dated before its first day out (acc_fuera_dia_error): its days before that
-- one never change while it is out, and that day never moves earlier.
--
-- Lookups: age_max_deuda(agency); b_ult_pen_age(day, agency) and b_ult_pen_rec(day, sub-bank), the saldo
-- of the latest row before the day (0 when none); b_age_ult_venta_fecha / b_rec_ult_venta_fecha (days
-- since the last day row with sales, 0 when the code has counted lines today, NULL when it never sold);
-- b_age_ult_pago_fecha / b_rec_ult_pago_fecha and b_age_ult_pago / b_rec_ult_pago (days since, and
-- amount of, the latest payment or send by day then id, NULL when none); cualajuste(concept, bank)
-- the concept's name (the bank is not used: callers pass "Todos" too).
DELIMITER $$

-- An amount of the accounts typed in the console, by the one rule for typed amounts (importes.sql):
-- twelve whole digits and two decimals, a sign where the field takes one. NULL when it does not read.
CREATE OR REPLACE FUNCTION acc_monto(p_texto TEXT, p_signo TINYINT) RETURNS DECIMAL(14,2)
  DETERMINISTIC NO SQL
  RETURN IF(b_importe_falla(p_texto, 12, 2, p_signo) = '', b_importe(p_texto), NULL)$$

-- The day window of every posting and deletion: from the user's earliest charge date up to today.
CREATE OR REPLACE FUNCTION acc_dia_error(p_dia DATE, p_usuario TEXT, p_banca TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  IF p_dia > hoy() THEN
    RETURN 'No puede registrar movimientos de dias futuros';
  END IF;
  IF p_dia < b_usu_dia_cargo(p_usuario, p_banca) THEN
    RETURN 'La fecha es anterior a la permitida para cargos';
  END IF;
  RETURN '';
END$$

-- The refusal of a write that would carry a figure of the code's day rows beyond DECIMAL(14,2).
CREATE OR REPLACE FUNCTION acc_rango_texto(p_codigo TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN LEFT(CONCAT('El monto deja el saldo de ', p_codigo, ' fuera del rango admitido'), 128)$$

-- The checks every writer of a movement shares, after the session: the user and bank (the session's
-- own when p_token is NULL, else the identity with that token), the code of that kind ('A' agency, 'R'
-- sub-bank) inside the bank's sub-tree, the amount and the day window. '' or the refusal text; the
-- amount read and the day come back in the OUT arguments.
CREATE OR REPLACE PROCEDURE acc_validar(IN p_clase CHAR(1), IN p_codigo TEXT, IN p_fecha TEXT, IN p_monto TEXT,
                                        IN p_usuario TEXT, IN p_banca TEXT, IN p_token TEXT, IN p_derecho INT,
                                        OUT p_err VARCHAR(200), OUT p_valor DECIMAL(14,2), OUT p_dia DATE)
  READS SQL DATA
BEGIN
  DECLARE v_duenio VARCHAR(10);
  SET p_err = '', p_valor = NULL, p_dia = NULL;
  IF p_clase = 'A' THEN
    SET v_duenio = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo);
  ELSEIF IFNULL(p_codigo, '') <> '0001' AND EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo) THEN
    SET v_duenio = p_codigo;
  END IF;
  IF p_token IS NOT NULL THEN
    SET p_err = b_identidad_nombra(p_usuario, p_banca, p_token, v_duenio, p_codigo, p_derecho);
  ELSEIF BINARY IFNULL(p_usuario, '') <> BINARY b_sesion_usuario() OR IFNULL(p_banca, '') <> b_sesion_banca() THEN
    SET p_err = 'La sesion de esta conexion no es la de ese usuario';
  END IF;
  IF p_err = '' THEN
    SET p_err = acc_escritura_error(p_banca, p_usuario, p_clase, p_codigo, NULL, NULL);
  END IF;
  IF p_err = '' THEN
    SET p_err = b_importe_mensaje('Monto', p_monto, 12, 2, 1);
  END IF;
  IF p_err = '' THEN
    SET p_valor = acc_monto(p_monto, 1);
    IF p_valor = 0 THEN
      SET p_err = 'El monto no puede ser cero';
    END IF;
  END IF;
  IF p_err = '' THEN
    SET p_dia = b_pre_fecha(p_fecha);
    SET p_err = IF(p_dia IS NULL, 'Fecha invalida', acc_dia_error(p_dia, p_usuario, p_banca));
  END IF;
END$$

-- The payment rules shared by agencies and sub-banks: mode, account of the bank, document.
CREATE OR REPLACE FUNCTION acc_pago_error(p_banca TEXT, p_cuenta TEXT, p_doc TEXT, p_modo TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_modo VARCHAR(5) DEFAULT TRIM(IFNULL(p_modo, ''));
  DECLARE v_cuenta VARCHAR(20) DEFAULT TRIM(IFNULL(p_cuenta, ''));
  IF v_modo NOT REGEXP '^[0-3]$' THEN
    RETURN 'Tipo de pago invalido';
  END IF;
  IF v_modo = '0' THEN
    RETURN IF(v_cuenta = '0' OR v_cuenta = '', '', 'Un pago en efectivo no lleva cuenta');
  END IF;
  IF v_cuenta NOT REGEXP '^[0-9]{1,18}$'
     OR NOT EXISTS (SELECT 1 FROM banco_cuenta WHERE id = CAST(v_cuenta AS UNSIGNED) AND cod_banca = p_banca) THEN
    RETURN 'Debe seleccionar una cuenta de su banca';
  END IF;
  IF TRIM(IFNULL(p_doc, '')) = '' THEN
    RETURN 'Debe indicar el numero de documento';
  END IF;
  RETURN '';
END$$

-- Texts of a movement: at most 200 characters of description, 60 of document, each a single line by
-- the one rule (b_texto_linea).
CREATE OR REPLACE FUNCTION acc_texto_error(p_desc TEXT, p_doc TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  IF CHAR_LENGTH(IFNULL(p_desc, '')) > 200 THEN
    RETURN 'La descripcion admite 200 caracteres';
  END IF;
  IF CHAR_LENGTH(IFNULL(p_doc, '')) > 60 THEN
    RETURN 'El numero de documento admite 60 caracteres';
  END IF;
  IF NOT b_texto_linea(p_desc) THEN
    RETURN b_texto_mensaje('La descripcion', p_desc);
  END IF;
  RETURN b_texto_mensaje('El numero de documento', p_doc);
END$$

-- Whether a payment (+) or send (-) of p_valor on day p_dia keeps the agency's day rows within their
-- DECIMAL(14,2): the day's pagos, and the balance of the day and of every later day. Read after the
-- code's lock with shared locks, so they are the figures the recomputation starts from (when the day has
-- no row yet, the balance it will carry is the one of the row before). A code that a close left out of
-- range is refused until a charge or a deletion brings it back: its figures are not known.
CREATE OR REPLACE FUNCTION acc_pago_rango_error(p_agencia TEXT, p_dia DATE, p_valor DECIMAL(14,2))
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_tope DECIMAL(14,2) DEFAULT 999999999999.99;
  DECLARE v_desde DATE;
  DECLARE v_hasta DATE;
  DECLARE v_fuera INT DEFAULT 0;
  SELECT MAX(desde) INTO v_desde FROM acc_fuera_rango WHERE cod = p_agencia LOCK IN SHARE MODE;
  IF v_desde IS NOT NULL THEN
    RETURN LEFT(CONCAT('La cuenta de ', p_agencia, ' esta fuera del rango admitido desde el ',
                       DATE_FORMAT(v_desde, '%d/%m/%Y'), ': corrijala con un cargo'), 128);
  END IF;
  -- The rows from the day's (or the latest one before it) to the last, each read by its key, so that
  -- only this code's rows are locked (see acc_recalc_codigo).
  SELECT fecha INTO v_desde FROM historico_pendiente WHERE cod_agencia = p_agencia AND fecha = p_dia LOCK IN SHARE MODE;
  IF v_desde IS NULL THEN
    SELECT MAX(fecha) INTO v_desde FROM historico_pendiente WHERE cod_agencia = p_agencia AND fecha < p_dia
      LOCK IN SHARE MODE;
  END IF;
  SET v_desde = IFNULL(v_desde, p_dia);
  SELECT MAX(fecha) INTO v_hasta FROM historico_pendiente WHERE cod_agencia = p_agencia LOCK IN SHARE MODE;
  SELECT COUNT(*) INTO v_fuera FROM seq_0_to_99999 s
    STRAIGHT_JOIN historico_pendiente h ON h.cod_agencia = p_agencia AND h.fecha = v_desde + INTERVAL s.seq DAY
   WHERE s.seq <= DATEDIFF(GREATEST(IFNULL(v_hasta, v_desde), v_desde), v_desde)
     AND (ABS(h.saldo - p_valor) > v_tope OR (h.fecha = p_dia AND ABS(h.pagos + p_valor) > v_tope))
    LOCK IN SHARE MODE;
  RETURN IF(v_fuera > 0, acc_rango_texto(p_agencia), '');
END$$

-- What a code's balance must still carry: a year of its active fixed charges (53 of each day of their
-- masks) and what its loans have left to collect. Both only raise it. Read with shared locks when
-- p_bloquear: its writers hold the code's 'acc:' row, and judge by what the writers before them
-- committed; else as a plain read of what is committed, which locks nothing (a question that writes
-- nothing and holds no 'acc:' row: the import's preview).
CREATE OR REPLACE FUNCTION acc_por_venir(p_codigo TEXT, p_bloquear TINYINT) RETURNS DECIMAL(30,2)
  READS SQL DATA
BEGIN
  DECLARE v_cargos, v_prestado, v_cobrado DECIMAL(30,2);
  IF p_bloquear THEN
    SELECT IFNULL(SUM(monto * BIT_COUNT(mask)), 0) INTO v_cargos FROM desc_cargos_fijos
     WHERE cod_agencia = p_codigo AND estado = 'A' LOCK IN SHARE MODE;
    SELECT IFNULL(SUM(p.monto), 0) INTO v_prestado FROM prestamos p
     WHERE p.tipo IN ('A', 'R') AND p.cod = p_codigo LOCK IN SHARE MODE;
    SELECT IFNULL(SUM(c.monto), 0) INTO v_cobrado FROM prestamos p JOIN prestamos_cobros c ON c.id_prestamo = p.id
     WHERE p.tipo IN ('A', 'R') AND p.cod = p_codigo LOCK IN SHARE MODE;
  ELSE
    SELECT IFNULL(SUM(monto * BIT_COUNT(mask)), 0) INTO v_cargos FROM desc_cargos_fijos
     WHERE cod_agencia = p_codigo AND estado = 'A';
    SELECT IFNULL(SUM(p.monto), 0) INTO v_prestado FROM prestamos p
     WHERE p.tipo IN ('A', 'R') AND p.cod = p_codigo;
    SELECT IFNULL(SUM(c.monto), 0) INTO v_cobrado FROM prestamos p JOIN prestamos_cobros c ON c.id_prestamo = p.id
     WHERE p.tipo IN ('A', 'R') AND p.cod = p_codigo;
  END IF;
  RETURN v_cargos * 53 + v_prestado - v_cobrado;
END$$

-- 1 when the code has an active fixed charge or a loan: only such a code can be left without room for
-- what is to come (acc_margen_error) by a write that keeps its balance within the range.
CREATE OR REPLACE FUNCTION acc_margen_cuida(p_codigo TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN EXISTS (SELECT 1 FROM desc_cargos_fijos WHERE cod_agencia = p_codigo AND estado = 'A')
      OR EXISTS (SELECT 1 FROM prestamos WHERE tipo IN ('A', 'R') AND cod = p_codigo)$$

-- Whether the code's latest balance, moved by p_extra, still carries what it must (acc_por_venir, with
-- p_extra_venir more of it) within the day rows' DECIMAL(14,2). Every writer that raises a balance and
-- every new fixed charge or loan asks it, holding the code's 'acc:' row (acc_bloquear) from before the
-- call to its commit, so that the day opens that post them never take the code out of range; its reads
-- are locking ones. '' or the refusal text p_texto.
CREATE OR REPLACE FUNCTION acc_margen_error(p_codigo TEXT, p_extra DECIMAL(30,2), p_extra_venir DECIMAL(30,2),
                                            p_texto VARCHAR(200)) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN acc_margen_juicio(p_codigo, p_extra, p_extra_venir, p_texto, 1)$$

-- The rule of acc_margen_error, its reads locking ones when p_bloquear (the writers'), else plain reads
-- of what is committed that lock nothing (a question asked before any write: the import's preview). A
-- plain read stays one only under a SELECT: a function's reads in a procedure's SET or IF take shared
-- locks, so such a question asks it as SELECT ... INTO. The code's latest balance, as a writer that has
-- recomputed it asks it (acc_margen_desde with no day).
CREATE OR REPLACE FUNCTION acc_margen_juicio(p_codigo TEXT, p_extra DECIMAL(30,2), p_extra_venir DECIMAL(30,2),
                                             p_texto VARCHAR(200), p_bloquear TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN acc_margen_desde(p_codigo, NULL, p_extra, p_extra_venir, p_texto, p_bloquear)$$

-- The one margin rule. A change of p_extra to the figures of day p_dia moves every balance of the code
-- from that day on by it: the highest of them (a rise) or the lowest (a fall) must stay within the day
-- rows' DECIMAL(14,2), and a rise must leave the latest balance room for what it must still carry
-- (acc_por_venir, with p_extra_venir more of it). A writer that judges before it writes (the closing of
-- a past day, the import's preview) names the day; one that recomputed first and judges its latest
-- balance (p_dia NULL, acc_margen_error) asks the room alone, whatever p_extra's sign. '' or p_texto.
CREATE OR REPLACE FUNCTION acc_margen_desde(p_codigo TEXT, p_dia DATE, p_extra DECIMAL(30,2),
                                            p_extra_venir DECIMAL(30,2), p_texto VARCHAR(200), p_bloquear TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN acc_margen_tramo(p_codigo, p_dia, NULL, p_extra, p_extra_venir, p_texto, p_bloquear)$$

-- The margin rule (acc_margen_desde) over the balances of the days from p_dia up to, not including,
-- p_hasta: a writer whose change moves the balances by one amount until a later day and by another
-- from it on (a closing that posts again a later release day) judges each stretch by its own amount.
-- The room for what the code must still carry belongs to the latest balance: it is asked only of the
-- last stretch (p_hasta NULL).
CREATE OR REPLACE FUNCTION acc_margen_tramo(p_codigo TEXT, p_dia DATE, p_hasta DATE, p_extra DECIMAL(30,2),
                                            p_extra_venir DECIMAL(30,2), p_texto VARCHAR(200), p_bloquear TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_tope DECIMAL(14,2) DEFAULT 999999999999.99;
  DECLARE v_saldo, v_alto, v_bajo DECIMAL(14,2);
  DECLARE v_rec TINYINT DEFAULT 0;
  DECLARE v_desde DATE;
  IF p_bloquear THEN
    SELECT saldo INTO v_saldo FROM historico_pendiente WHERE cod_agencia = p_codigo
     ORDER BY fecha DESC LIMIT 1 LOCK IN SHARE MODE;
    IF v_saldo IS NULL THEN
      SET v_rec = 1;
      SELECT saldo INTO v_saldo FROM historico_pendiente_rec WHERE cod_agencia = p_codigo
       ORDER BY fecha DESC LIMIT 1 LOCK IN SHARE MODE;
    END IF;
  ELSE
    SELECT saldo INTO v_saldo FROM historico_pendiente WHERE cod_agencia = p_codigo ORDER BY fecha DESC LIMIT 1;
    IF v_saldo IS NULL THEN
      SET v_rec = 1;
      SELECT saldo INTO v_saldo FROM historico_pendiente_rec WHERE cod_agencia = p_codigo ORDER BY fecha DESC LIMIT 1;
    END IF;
  END IF;
  IF p_hasta IS NULL AND (p_dia IS NULL OR p_extra > 0)
     AND IFNULL(v_saldo, 0) + IFNULL(p_extra, 0) + acc_por_venir(p_codigo, p_bloquear) + IFNULL(p_extra_venir, 0)
         > v_tope THEN
    RETURN LEFT(p_texto, 128);
  END IF;
  IF p_dia IS NULL OR IFNULL(p_extra, 0) = 0 THEN
    RETURN '';
  END IF;
  -- The balances from the day on: its row's, or the one before it that it carries, and every later one.
  IF p_bloquear AND NOT v_rec THEN
    SELECT MAX(fecha) INTO v_desde FROM historico_pendiente WHERE cod_agencia = p_codigo AND fecha <= p_dia
      LOCK IN SHARE MODE;
    SELECT MAX(saldo), MIN(saldo) INTO v_alto, v_bajo FROM historico_pendiente
     WHERE cod_agencia = p_codigo AND fecha >= IFNULL(v_desde, p_dia) AND fecha < IFNULL(p_hasta, '9999-12-31') LOCK IN SHARE MODE;
  ELSEIF p_bloquear THEN
    SELECT MAX(fecha) INTO v_desde FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND fecha <= p_dia
      LOCK IN SHARE MODE;
    SELECT MAX(saldo), MIN(saldo) INTO v_alto, v_bajo FROM historico_pendiente_rec
     WHERE cod_agencia = p_codigo AND fecha >= IFNULL(v_desde, p_dia) AND fecha < IFNULL(p_hasta, '9999-12-31') LOCK IN SHARE MODE;
  ELSEIF NOT v_rec THEN
    SELECT MAX(fecha) INTO v_desde FROM historico_pendiente WHERE cod_agencia = p_codigo AND fecha <= p_dia;
    SELECT MAX(saldo), MIN(saldo) INTO v_alto, v_bajo FROM historico_pendiente
     WHERE cod_agencia = p_codigo AND fecha >= IFNULL(v_desde, p_dia) AND fecha < IFNULL(p_hasta, '9999-12-31');
  ELSE
    SELECT MAX(fecha) INTO v_desde FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND fecha <= p_dia;
    SELECT MAX(saldo), MIN(saldo) INTO v_alto, v_bajo FROM historico_pendiente_rec
     WHERE cod_agencia = p_codigo AND fecha >= IFNULL(v_desde, p_dia) AND fecha < IFNULL(p_hasta, '9999-12-31');
  END IF;
  -- A day before the code's first row carries a balance of 0.
  IF v_desde IS NULL THEN
    SET v_alto = GREATEST(IFNULL(v_alto, 0), 0), v_bajo = LEAST(IFNULL(v_bajo, 0), 0);
  END IF;
  IF (p_extra > 0 AND v_alto + p_extra > v_tope) OR (p_extra < 0 AND v_bajo + p_extra < -v_tope) THEN
    RETURN LEFT(p_texto, 128);
  END IF;
  RETURN '';
END$$

-- The refusal of a movement of day p_dia of a code set aside (acc_fuera_rango) from a later day: the
-- days before the first day out are never changed while the code is out, and that day never moves
-- earlier. '' when the code is in range or the day is not earlier. Read with a shared lock, under the
-- code's 'acc:' row.
CREATE OR REPLACE FUNCTION acc_fuera_dia_error(p_codigo TEXT, p_dia DATE)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_desde DATE;
  SELECT MAX(desde) INTO v_desde FROM acc_fuera_rango WHERE cod = p_codigo LOCK IN SHARE MODE;
  IF v_desde IS NOT NULL AND p_dia < v_desde THEN
    RETURN LEFT(CONCAT('La cuenta de ', p_codigo, ' esta fuera del rango admitido desde el ',
                       DATE_FORMAT(v_desde, '%d/%m/%Y'), ': no admite movimientos de dias anteriores'), 128);
  END IF;
  RETURN '';
END$$

-- The refusal of a write that would leave the code no room for its fixed charges and loans.
CREATE OR REPLACE FUNCTION acc_margen_texto(p_codigo TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN LEFT(CONCAT('El monto deja el saldo de ', p_codigo,
                     ' sin lugar para sus cargos fijos y prestamos por cobrar dentro del rango admitido'), 128)$$

-- 1 when the code is out of range (a close or a late result set it aside: acc_fuera_rango) and a movement
-- of day p_dia that changes its balance by p_efecto (+ more debt, - less), and its figure of the day
-- (pagos for a payment or send, p_pago 1, else ajustes) by its amount, moves it toward the range. The
-- figures it touches are the balance of p_dia and of every later day and that figure of p_dia, taken as
-- they truly are: summed from the sources from the first day out (or p_dia, when earlier) on, over the
-- balance of the row before, beyond the rows' DECIMAL(14,2) (the rows of a code set aside no longer show
-- them). The movement moves it toward the range when, of those figures, none within the range leaves it
-- and what lies beyond the range falls in all, whichever side it left by. p_hecho: whether the movement
-- is among the sources already. Such a write is never refused: it is stored, and the code is recomputed
-- (acc_recalc_uno), back in range once it fits.
CREATE OR REPLACE FUNCTION acc_hacia_rango(p_codigo TEXT, p_dia DATE, p_efecto DECIMAL(16,2), p_pago TINYINT,
                                           p_hecho TINYINT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_tope DECIMAL(14,2) DEFAULT 999999999999.99;
  DECLARE v_desde DATE;
  DECLARE v_ini DATE;
  DECLARE v_fin DATE;
  DECLARE v_n INT;
  DECLARE v_age TINYINT;
  DECLARE v_base DECIMAL(30,2);
  -- The movement's own figure moves by its amount: a payment's pagos the other way from the balance.
  DECLARE v_col DECIMAL(16,2) DEFAULT IF(p_pago, -p_efecto, p_efecto);
  DECLARE v_antes, v_despues DECIMAL(40,2);
  DECLARE v_salen INT;
  SELECT desde INTO v_desde FROM acc_fuera_rango WHERE cod = p_codigo LOCK IN SHARE MODE;
  IF v_desde IS NULL OR IFNULL(p_efecto, 0) = 0 OR p_dia IS NULL THEN
    RETURN 0;
  END IF;
  SET v_ini = LEAST(p_dia, v_desde);
  SET v_age = EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo)
           OR EXISTS (SELECT 1 FROM historico_pendiente WHERE cod_agencia = p_codigo);
  IF v_age THEN
    SET v_base = IFNULL((SELECT saldo FROM historico_pendiente WHERE cod_agencia = p_codigo AND fecha < v_ini
                          ORDER BY fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0);
    SET v_fin = (SELECT MAX(fecha) FROM historico_pendiente WHERE cod_agencia = p_codigo);
  ELSE
    SET v_base = IFNULL((SELECT saldo FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND fecha < v_ini
                          ORDER BY fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0);
    SET v_fin = (SELECT MAX(fecha) FROM historico_pendiente_rec WHERE cod_agencia = p_codigo);
  END IF;
  SET v_n = DATEDIFF(GREATEST(hoy(), p_dia, IFNULL(v_fin, p_dia)), v_ini);
  -- Each day from v_ini on, its true balance and the write's figure, from the sources of the code's
  -- kind (an agency's or a sub-bank's tables: the other kind's read nothing).
  SELECT SUM(IF(t.fecha >= p_dia, GREATEST(ABS(t.saldo - IF(p_hecho, p_efecto, 0)) - v_tope, 0)
                                  + IF(t.fecha = p_dia, GREATEST(ABS(t.col - IF(p_hecho, v_col, 0)) - v_tope, 0), 0), 0)),
         SUM(IF(t.fecha >= p_dia, GREATEST(ABS(t.saldo + IF(p_hecho, 0, p_efecto)) - v_tope, 0)
                                  + IF(t.fecha = p_dia, GREATEST(ABS(t.col + IF(p_hecho, 0, v_col)) - v_tope, 0), 0), 0)),
         SUM(IF(t.fecha >= p_dia, (ABS(t.saldo - IF(p_hecho, p_efecto, 0)) <= v_tope
                                   AND ABS(t.saldo + IF(p_hecho, 0, p_efecto)) > v_tope)
                                  + (t.fecha = p_dia AND ABS(t.col - IF(p_hecho, v_col, 0)) <= v_tope
                                     AND ABS(t.col + IF(p_hecho, 0, v_col)) > v_tope), 0))
    INTO v_antes, v_despues, v_salen
    FROM (SELECT d.fecha, IF(p_pago, IFNULL(p.m, 0) + IFNULL(pr.m, 0), IFNULL(c.aj, 0) + IFNULL(cr.m, 0)) AS col,
                 v_base + SUM(CAST(IFNULL(g.u, 0) + IFNULL(gr.u, 0) + IFNULL(f.m, 0) + IFNULL(l.m, 0) + IFNULL(c.aj, 0)
                                   + IFNULL(c.va, 0) + IFNULL(cr.m, 0) - IFNULL(p.m, 0) - IFNULL(pr.m, 0) AS DECIMAL(30,2)))
                            OVER (ORDER BY d.fecha) AS saldo
            FROM (SELECT v_ini + INTERVAL seq DAY AS fecha FROM seq_0_to_99999 WHERE seq <= v_n) d
            LEFT JOIN (SELECT fecha, SUM(utilidad) AS u FROM historico_ganancias
                        WHERE v_age AND cod_agencia = p_codigo AND fecha >= v_ini GROUP BY fecha LOCK IN SHARE MODE) g
              ON g.fecha = d.fecha
            LEFT JOIN (SELECT fecha, SUM(utilidad) AS u FROM historico_ganancias_rec
                        WHERE NOT v_age AND cod_agencia = p_codigo AND fecha >= v_ini GROUP BY fecha LOCK IN SHARE MODE) gr
              ON gr.fecha = d.fecha
            LEFT JOIN (SELECT fecha, SUM(monto) AS m FROM cargos_fijos_apl
                        WHERE v_age AND cod_agencia = p_codigo AND fecha >= v_ini GROUP BY fecha LOCK IN SHARE MODE) f
              ON f.fecha = d.fecha
            LEFT JOIN (SELECT c2.fecha, SUM(c2.monto) AS m FROM prestamos p2 JOIN prestamos_cobros c2 ON c2.id_prestamo = p2.id
                        WHERE p2.tipo = IF(v_age, 'A', 'R') AND p2.cod = p_codigo AND c2.fecha >= v_ini
                        GROUP BY c2.fecha LOCK IN SHARE MODE) l ON l.fecha = d.fecha
            LEFT JOIN (SELECT v.fecha, SUM(IF(IFNULL(k.es_sist, 0) = 0, v.monto, 0)) AS aj,
                              SUM(IF(IFNULL(k.es_sist, 0) > 0, v.monto, 0)) AS va
                         FROM cargos_varios v LEFT JOIN cargos_concepto k ON k.id = v.tipo_car
                        WHERE v_age AND v.cod_agencia = p_codigo AND v.fecha >= v_ini GROUP BY v.fecha LOCK IN SHARE MODE) c
              ON c.fecha = d.fecha
            LEFT JOIN (SELECT fecha, SUM(monto) AS m FROM cargos_varios_rec
                        WHERE NOT v_age AND cod_agencia = p_codigo AND fecha >= v_ini GROUP BY fecha LOCK IN SHARE MODE) cr
              ON cr.fecha = d.fecha
            LEFT JOIN (SELECT fecha, SUM(monto) AS m FROM pagos_envios
                        WHERE v_age AND cod_agencia = p_codigo AND fecha >= v_ini GROUP BY fecha LOCK IN SHARE MODE) p
              ON p.fecha = d.fecha
            LEFT JOIN (SELECT fecha, SUM(monto) AS m FROM pagos_envios_rec
                        WHERE NOT v_age AND cod_agencia = p_codigo AND fecha >= v_ini GROUP BY fecha LOCK IN SHARE MODE) pr
              ON pr.fecha = d.fecha) t;
  RETURN v_salen = 0 AND v_despues < v_antes;
END$$

-- The rows of the codes set aside (acc_fuera_rango) from day p_desde on, after a pass over every code
-- from that day (acc_recalc_todos), which carried them from the balance they were frozen at: each keeps
-- that balance, with no figure of the day, as acc_filas_fuera writes them, so that a later row never
-- shows a day's postings on top of a balance that is no longer the code's. The screens mark the code
-- (FUERA DE RANGO); its recomputation, once it fits, writes the rows whole.
CREATE OR REPLACE PROCEDURE acc_fuera_congelar(IN p_desde DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_saldo DECIMAL(14,2);
  FOR m IN (SELECT cod, GREATEST(desde, p_desde) AS desde FROM acc_fuera_rango WHERE desde < p_desde ORDER BY cod) DO
    SET v_saldo = IFNULL((SELECT saldo FROM historico_pendiente WHERE cod_agencia = m.cod AND fecha < m.desde
                           ORDER BY fecha DESC LIMIT 1), 0);
    UPDATE historico_pendiente
       SET vb = 0, vn = 0, por = 0, premios = 0, util_dia = 0, cargos = 0, prestamos = 0, ajustes = 0, varios = 0,
           pagos = 0, pendiente = v_saldo, saldo = v_saldo
     WHERE cod_agencia = m.cod AND fecha >= m.desde;
    SET v_saldo = IFNULL((SELECT saldo FROM historico_pendiente_rec WHERE cod_agencia = m.cod AND fecha < m.desde
                           ORDER BY fecha DESC LIMIT 1), 0);
    UPDATE historico_pendiente_rec
       SET vb = 0, vn = 0, por = 0, premios = 0, util_dia = 0, cargos = 0, prestamos = 0, ajustes = 0, pagos = 0,
           pendiente = v_saldo, saldo = v_saldo
     WHERE cod_agencia = m.cod AND fecha >= m.desde;
  END FOR;
END$$

-- The recomputation after a writer's movement on day p_dia that changed the code's balance by p_efecto
-- (p_pago: a payment or send, else a charge): acc_recalc, or, for a code out of range that the movement
-- brings back toward it, acc_recalc_uno (the movement stays; the code stays set aside until it fits).
-- p_err: the refusal of a movement that raises a balance in range but leaves it no room for its fixed
-- charges and loans (acc_margen_error); the caller rolls back. A figure the recomputation cannot carry
-- raises '22003'.
CREATE OR REPLACE PROCEDURE acc_recalc_escritor(IN p_codigo VARCHAR(10), IN p_dia DATE, IN p_efecto DECIMAL(16,2),
                                                IN p_pago TINYINT, OUT p_err VARCHAR(200))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_mal TINYINT;
  SET p_err = acc_fuera_dia_error(p_codigo, p_dia);
  IF p_err <> '' THEN
    -- refused: the caller rolls back
    SET v_mal = 0;
  ELSEIF acc_hacia_rango(p_codigo, p_dia, p_efecto, p_pago, 1) THEN
    CALL acc_recalc_uno(p_codigo, p_dia, v_mal);
  ELSE
    CALL acc_recalc(p_codigo, p_dia);
    IF p_efecto > 0 THEN
      SET p_err = acc_margen_error(p_codigo, 0, 0, acc_margen_texto(p_codigo));
    END IF;
  END IF;
END$$

CREATE OR REPLACE FUNCTION b_pago_envio_age(p_agencia TEXT, p_fecha TEXT, p_monto TEXT, p_desc TEXT, p_usuario TEXT,
                                            p_banca TEXT, p_cuenta TEXT, p_doc TEXT, p_modo TEXT, p_token TEXT)
  RETURNS BIGINT UNSIGNED
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_valor DECIMAL(14,2);
  DECLARE v_dia DATE;
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_pago_envio_age ', IFNULL(p_agencia, ''), ' ', IFNULL(p_fecha, ''), ' ',
                                           IFNULL(p_monto, ''), ' modo=', IFNULL(p_modo, ''), ' cuenta=',
                                           IFNULL(p_cuenta, ''), ' doc=', IFNULL(p_doc, '')), 1000);
  IF b_sesion_ok('b_pago_envio_age', 44) <> '' THEN
    SET v_err = b_sesion_ok('b_pago_envio_age', 44);
  ELSE
    CALL acc_validar('A', p_agencia, p_fecha, p_monto, p_usuario, p_banca, IFNULL(p_token, ''), 44,
                     v_err, v_valor, v_dia);
  END IF;
  IF v_err = '' THEN
    SET v_err = acc_pago_error(p_banca, p_cuenta, p_doc, p_modo);
  END IF;
  IF v_err = '' THEN
    SET v_err = acc_texto_error(p_desc, p_doc);
  END IF;
  IF v_err = '' THEN
    CALL acc_bloquear(p_agencia);
    SET v_err = acc_fuera_dia_error(p_agencia, v_dia);
  END IF;
  IF v_err = '' THEN
    IF NOT acc_hacia_rango(p_agencia, v_dia, -v_valor, 1, 0) THEN
      SET v_err = acc_pago_rango_error(p_agencia, v_dia, v_valor);
      IF v_err = '' AND v_valor < 0 THEN
        SET v_err = acc_margen_error(p_agencia, -v_valor, 0, acc_margen_texto(p_agencia));
      END IF;
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    CALL b_vigia_desmarcar();
    RETURN 0;
  END IF;

  INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta, nro_documento)
  VALUES (p_agencia, v_dia, TIMESTAMP(hoy(), ahora()), p_banca, p_usuario, v_valor, IFNULL(p_desc, ''), TRIM(p_modo),
          IF(TRIM(p_modo) = '0', 0, CAST(TRIM(p_cuenta) AS UNSIGNED)), TRIM(IFNULL(p_doc, '')));
  SET v_id = LAST_INSERT_ID();
  -- Its figures were checked above, under the same lock: the recomputation's verdict agrees. Should it
  -- not, the statement fails with the refusal's text and the payment goes with it.
  CALL acc_recalc_escritor(p_agencia, v_dia, -v_valor, 1, v_err);
  IF v_err <> '' THEN
    SET v_err = LEFT(v_err, 128);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_err;
  END IF;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' id=', v_id));
  CALL b_vigia_desmarcar();
  RETURN v_id;
END$$

-- A write of the accounts is one transaction (its checks read only): a deadlock, which rolled all of it
-- back, runs it again, at most three times in all; a lock conflict left over reaches the console, which
-- shows a text of its own.
CREATE OR REPLACE PROCEDURE b_pagos_envios_rec(IN p_codigo TEXT, IN p_fecha TEXT, IN p_monto TEXT, IN p_desc TEXT,
                                               IN p_usuario TEXT, IN p_banca TEXT, IN p_cuenta TEXT, IN p_doc TEXT,
                                               IN p_modo TEXT)
  MODIFIES SQL DATA
BEGIN
  CALL b_sesion_exige('b_pagos_envios_rec', 50);
  CALL acc_reintentar('pago', 'R', p_codigo, p_fecha, p_monto, p_desc, p_usuario, p_banca, NULL, p_cuenta, p_doc, p_modo);
END$$

CREATE OR REPLACE PROCEDURE acc_pago_rec(IN p_codigo TEXT, IN p_fecha TEXT, IN p_monto TEXT, IN p_desc TEXT,
                                         IN p_usuario TEXT, IN p_banca TEXT, IN p_cuenta TEXT, IN p_doc TEXT,
                                         IN p_modo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200);
  DECLARE v_valor DECIMAL(14,2);
  DECLARE v_dia DATE;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_pagos_envios_rec ', IFNULL(p_codigo, ''), ' ', IFNULL(p_fecha, ''), ' ',
                                           IFNULL(p_monto, ''), ' modo=', IFNULL(p_modo, ''), ' cuenta=',
                                           IFNULL(p_cuenta, ''), ' doc=', IFNULL(p_doc, '')), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR SQLSTATE '22003'
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, acc_rango_texto(p_codigo));

  CALL b_sesion_exige('b_pagos_envios_rec', 50);
  CALL acc_validar('R', p_codigo, p_fecha, p_monto, p_usuario, p_banca, NULL, 50, v_err, v_valor, v_dia);
  IF v_err = '' THEN
    SET v_err = acc_pago_error(p_banca, p_cuenta, p_doc, p_modo);
  END IF;
  IF v_err = '' THEN
    SET v_err = acc_texto_error(p_desc, p_doc);
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  START TRANSACTION;
  CALL acc_bloquear(p_codigo);
  INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta,
                                nro_documento)
  VALUES (p_codigo, v_dia, TIMESTAMP(hoy(), ahora()), p_banca, p_usuario, v_valor, IFNULL(p_desc, ''), TRIM(p_modo),
          IF(TRIM(p_modo) = '0', 0, CAST(TRIM(p_cuenta) AS UNSIGNED)), TRIM(IFNULL(p_doc, '')));
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' id=', LAST_INSERT_ID()));
  CALL acc_recalc_escritor(p_codigo, v_dia, -v_valor, 1, v_err);
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  COMMIT;
END$$

-- Whether concept p_id may be booked for a code whose owner (an agency's sub-bank, or the sub-bank
-- itself) is p_duenio.
CREATE OR REPLACE FUNCTION acc_concepto_ofrecido(p_id TEXT, p_duenio TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  IF IFNULL(p_id, '') NOT REGEXP '^[0-9]{1,9}$' THEN
    RETURN 0;
  END IF;
  RETURN EXISTS (SELECT 1 FROM cargos_concepto k
                  WHERE k.id = CAST(p_id AS UNSIGNED) AND k.es_sist = 0 AND k.niveles <> 1
                    AND ((k.cod_banca = '0001' AND k.disponible = 0)
                         OR (k.disponible = 0 AND esmirec(p_duenio, k.cod_banca) = 'SI')
                         OR k.cod_banca = p_duenio));
END$$

-- A write of the accounts, run again after a deadlock (at most three times in all): a charge (p_que
-- 'cargo': acc_cargo), a deletion ('borra': acc_borra_cargo, its id in p_codigo) or a sub-bank's payment
-- or send ('pago': acc_pago_rec, with p_cuenta, p_doc and p_modo).
CREATE OR REPLACE PROCEDURE acc_reintentar(IN p_que VARCHAR(5), IN p_clase CHAR(1), IN p_codigo TEXT, IN p_fecha TEXT,
                                           IN p_monto TEXT, IN p_desc TEXT, IN p_usuario TEXT, IN p_banca TEXT,
                                           IN p_concepto TEXT, IN p_cuenta TEXT, IN p_doc TEXT, IN p_modo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_vez INT DEFAULT 1;
  intento: LOOP
    BEGIN
      DECLARE EXIT HANDLER FOR 1213
      BEGIN
        IF v_vez >= 3 THEN
          RESIGNAL;
        END IF;
        SET v_vez = v_vez + 1;
      END;
      IF p_que = 'cargo' THEN
        CALL acc_cargo(p_clase, p_codigo, p_fecha, p_monto, p_desc, p_usuario, p_banca, p_concepto);
      ELSEIF p_que = 'pago' THEN
        CALL acc_pago_rec(p_codigo, p_fecha, p_monto, p_desc, p_usuario, p_banca, p_cuenta, p_doc, p_modo);
      ELSE
        CALL acc_borra_cargo(p_clase, p_codigo);
      END IF;
      LEAVE intento;
    END;
  END LOOP;
END$$

-- acc_concepto_ofrecido inside the writer's transaction, the concept's row locked in share mode until
-- its commit (the first read of the transaction: what it reads is the latest committed).
CREATE OR REPLACE FUNCTION acc_concepto_tomar(p_id TEXT, p_duenio TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v INT;
  IF IFNULL(p_id, '') NOT REGEXP '^[0-9]{1,9}$' THEN
    RETURN 0;
  END IF;
  SELECT COUNT(*) INTO v FROM cargos_concepto WHERE id = CAST(p_id AS UNSIGNED) LOCK IN SHARE MODE;
  RETURN acc_concepto_ofrecido(p_id, p_duenio);
END$$

-- The body of cargo_var and cargo_var_rec ('A' agency, 'R' sub-bank).
CREATE OR REPLACE PROCEDURE acc_cargo(IN p_clase CHAR(1), IN p_codigo TEXT, IN p_fecha TEXT, IN p_monto TEXT,
                                      IN p_desc TEXT, IN p_usuario TEXT, IN p_banca TEXT, IN p_concepto TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_rutina VARCHAR(20) DEFAULT IF(p_clase = 'A', 'cargo_var', 'cargo_var_rec');
  DECLARE v_err VARCHAR(200);
  DECLARE v_valor DECIMAL(14,2);
  DECLARE v_dia DATE;
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT(v_rutina, ' ', IFNULL(p_codigo, ''), ' ', IFNULL(p_fecha, ''), ' ',
                                           IFNULL(p_monto, ''), ' concepto=', IFNULL(p_concepto, ''), ' ',
                                           IFNULL(p_desc, '')), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR SQLSTATE '22003'
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, acc_rango_texto(p_codigo));

  CALL acc_validar(p_clase, p_codigo, p_fecha, p_monto, p_usuario, p_banca, NULL, NULL, v_err, v_valor, v_dia);
  IF v_err = '' THEN
    SET v_duenio = IF(p_clase = 'A', cualbanca(p_codigo), p_codigo);
    IF NOT acc_concepto_ofrecido(p_concepto, v_duenio) THEN
      SET v_err = 'El concepto no esta disponible para este codigo';
    END IF;
  END IF;
  IF v_err = '' THEN
    SET v_err = acc_texto_error(p_desc, '');
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  START TRANSACTION;
  -- The concept again, its row locked to the commit, before anything else of the transaction reads:
  -- a change of its kind (car_concepto locks the row, then checks whether charges name it) either
  -- waits for this charge and sees it, or this charge waits for the change and is refused.
  IF NOT acc_concepto_tomar(p_concepto, v_duenio) THEN
    ROLLBACK;
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'El concepto no esta disponible para este codigo');
  END IF;
  CALL acc_bloquear(p_codigo);
  IF p_clase = 'A' THEN
    INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
    VALUES (p_codigo, v_dia, TIMESTAMP(hoy(), ahora()), p_banca, p_usuario, CAST(p_concepto AS UNSIGNED), v_valor,
            IFNULL(p_desc, ''));
  ELSE
    INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
    VALUES (p_codigo, v_dia, TIMESTAMP(hoy(), ahora()), p_banca, p_usuario, CAST(p_concepto AS UNSIGNED), v_valor,
            IFNULL(p_desc, ''));
  END IF;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' id=', LAST_INSERT_ID()));
  CALL acc_recalc_escritor(p_codigo, v_dia, v_valor, 0, v_err);
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  COMMIT;
END$$

-- Either right charges (43, else 44); as a procedure (b_sesion_estado(..., 0)), so a transaction the
-- client left open is no refusal of the first right.
CREATE OR REPLACE PROCEDURE cargo_var(IN p_agencia TEXT, IN p_fecha TEXT, IN p_monto TEXT, IN p_desc TEXT,
                                      IN p_usuario TEXT, IN p_banca TEXT, IN p_concepto TEXT)
  MODIFIES SQL DATA
BEGIN
  IF b_sesion_estado('cargo_var', 43, 0) <> '' THEN
    CALL b_sesion_exige('cargo_var', 44);
  END IF;
  CALL acc_reintentar('cargo', 'A', p_agencia, p_fecha, p_monto, p_desc, p_usuario, p_banca, p_concepto, NULL, NULL, NULL);
END$$

CREATE OR REPLACE PROCEDURE cargo_var_rec(IN p_codigo TEXT, IN p_fecha TEXT, IN p_monto TEXT, IN p_desc TEXT,
                                          IN p_usuario TEXT, IN p_banca TEXT, IN p_concepto TEXT)
  MODIFIES SQL DATA
BEGIN
  IF b_sesion_estado('cargo_var_rec', 49, 0) <> '' THEN
    CALL b_sesion_exige('cargo_var_rec', 50);
  END IF;
  CALL acc_reintentar('cargo', 'R', p_codigo, p_fecha, p_monto, p_desc, p_usuario, p_banca, p_concepto, NULL, NULL, NULL);
END$$

-- The body of borracarvar and borracarvar_rec.
CREATE OR REPLACE PROCEDURE acc_borra_cargo(IN p_clase CHAR(1), IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_rutina VARCHAR(20) DEFAULT IF(p_clase = 'A', 'borracarvar', 'borracarvar_rec');
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_cod VARCHAR(10);
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_dia DATE;
  DECLARE v_monto DECIMAL(14,2);
  DECLARE v_sist INT;
  DECLARE v_quien VARCHAR(10);
  DECLARE v_err VARCHAR(200);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT(v_rutina, ' ', IFNULL(p_id, '')), 200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE EXIT HANDLER FOR SQLSTATE '22003' CALL b_rechazo(v_banca, v_usuario, v_texto, acc_rango_texto(v_cod));

  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  IF TRIM(IFNULL(p_id, '')) NOT REGEXP '^[0-9]{1,18}$' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Cargo no existe');
  END IF;
  SET v_id = CAST(TRIM(p_id) AS UNSIGNED);
  IF p_clase = 'A' THEN
    SELECT v.cod_agencia, v.fecha, v.monto, IFNULL(k.es_sist, 0), a.codigo_ban, v.banca
      INTO v_cod, v_dia, v_monto, v_sist, v_duenio, v_quien
      FROM cargos_varios v LEFT JOIN cargos_concepto k ON k.id = v.tipo_car
      LEFT JOIN agencias_banca a ON a.codigo_age = v.cod_agencia
     WHERE v.id = v_id;
  ELSE
    SELECT v.cod_agencia, v.fecha, v.monto, IFNULL(k.es_sist, 0), v.cod_agencia, v.banca
      INTO v_cod, v_dia, v_monto, v_sist, v_duenio, v_quien
      FROM cargos_varios_rec v LEFT JOIN cargos_concepto k ON k.id = v.tipo_car
     WHERE v.id = v_id;
  END IF;
  IF v_cod IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Cargo no existe');
  END IF;
  -- The code below the session's bank, the charge entered by it or a bank below it, its day in the
  -- user's window.
  SET v_err = acc_escritura_error(v_banca, v_usuario, p_clase, v_cod, v_quien, v_dia);
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  IF v_sist > 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto,
                   'Es un cargo de otro sistema: se elimina con el cierre de ese sistema');
  END IF;
  START TRANSACTION;
  CALL acc_bloquear(v_cod);
  IF p_clase = 'A' THEN
    DELETE FROM cargos_varios WHERE id = v_id;
  ELSE
    DELETE FROM cargos_varios_rec WHERE id = v_id;
  END IF;
  CALL acc_recalc_escritor(v_cod, v_dia, -v_monto, 0, v_err);
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' ', v_cod, ' ', v_dia, ' ', v_monto));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE borracarvar(IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  CALL b_sesion_exige('borracarvar', 43);
  CALL acc_reintentar('borra', 'A', p_id, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
END$$

CREATE OR REPLACE PROCEDURE borracarvar_rec(IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  CALL b_sesion_exige('borracarvar_rec', 49);
  CALL acc_reintentar('borra', 'R', p_id, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
END$$

-- Whether a code ('A' agency, 'R' sub-bank) has sales history, account movements or a day row with any
-- figure: such a code cannot be deleted. A code with only all-zero day rows has none.
CREATE OR REPLACE FUNCTION acc_con_historia(p_clase CHAR(1), p_codigo TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  IF p_clase = 'A' THEN
    RETURN EXISTS (SELECT 1 FROM historico_ganancias WHERE cod_agencia = p_codigo)
        OR EXISTS (SELECT 1 FROM pagos_envios WHERE cod_agencia = p_codigo)
        OR EXISTS (SELECT 1 FROM cargos_varios WHERE cod_agencia = p_codigo)
        OR EXISTS (SELECT 1 FROM cargos_fijos_apl WHERE cod_agencia = p_codigo)
        OR EXISTS (SELECT 1 FROM prestamos WHERE tipo = 'A' AND cod = p_codigo)
        OR EXISTS (SELECT 1 FROM historico_pendiente WHERE cod_agencia = p_codigo
                    AND (vb <> 0 OR premios <> 0 OR util_dia <> 0 OR pendiente <> 0 OR saldo <> 0));
  END IF;
  RETURN EXISTS (SELECT 1 FROM historico_ganancias_rec WHERE cod_agencia = p_codigo)
      OR EXISTS (SELECT 1 FROM pagos_envios_rec WHERE cod_agencia = p_codigo)
      OR EXISTS (SELECT 1 FROM cargos_varios_rec WHERE cod_agencia = p_codigo)
      OR EXISTS (SELECT 1 FROM prestamos WHERE tipo = 'R' AND cod = p_codigo)
      OR EXISTS (SELECT 1 FROM historico_pendiente_rec WHERE cod_agencia = p_codigo
                  AND (vb <> 0 OR premios <> 0 OR util_dia <> 0 OR pendiente <> 0 OR saldo <> 0));
END$$

-- Lookups.

-- Kept for consoles of earlier builds, whose agencies' sheet asks it for every row (the sheet now
-- joins agencias_banca).
CREATE OR REPLACE FUNCTION age_max_deuda(p_agencia TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN (SELECT max_deuda FROM agencias_banca WHERE codigo_age = p_agencia)$$

CREATE OR REPLACE FUNCTION b_ult_pen_age(p_fecha TEXT, p_agencia TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN IFNULL((SELECT saldo FROM historico_pendiente
                  WHERE cod_agencia = p_agencia AND fecha < b_pre_fecha(p_fecha)
                  ORDER BY fecha DESC LIMIT 1), 0)$$

CREATE OR REPLACE FUNCTION b_ult_pen_rec(p_fecha TEXT, p_codigo TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN IFNULL((SELECT saldo FROM historico_pendiente_rec
                  WHERE cod_agencia = p_codigo AND fecha < b_pre_fecha(p_fecha)
                  ORDER BY fecha DESC LIMIT 1), 0)$$

CREATE OR REPLACE FUNCTION b_age_ult_venta_fecha(p_agencia TEXT) RETURNS INT
  READS SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM ren_tickets r
              WHERE r.cod_agencia = p_agencia AND r.fecha = hoy() AND r.anulado <> 'S'
                AND NOT EXISTS (SELECT 1 FROM tickets t WHERE t.cod_agencia = r.cod_agencia
                                   AND t.nro_ticket = r.nro_ticket AND t.anulado = 'S')) THEN
    RETURN 0;
  END IF;
  RETURN DATEDIFF(hoy(), (SELECT MAX(fecha) FROM historico_pendiente WHERE cod_agencia = p_agencia AND vb <> 0));
END$$

CREATE OR REPLACE FUNCTION b_rec_ult_venta_fecha(p_codigo TEXT) RETURNS INT
  READS SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM arbol_rec s JOIN agencias_banca a ON a.codigo_ban = s.codigo
               JOIN ren_tickets r ON r.cod_agencia = a.codigo_age AND r.fecha = hoy() AND r.anulado <> 'S'
              WHERE s.ancestro = p_codigo
                AND NOT EXISTS (SELECT 1 FROM tickets t WHERE t.cod_agencia = r.cod_agencia
                                   AND t.nro_ticket = r.nro_ticket AND t.anulado = 'S')) THEN
    RETURN 0;
  END IF;
  RETURN DATEDIFF(hoy(), (SELECT MAX(fecha) FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND vb <> 0));
END$$

CREATE OR REPLACE FUNCTION b_age_ult_pago_fecha(p_agencia TEXT) RETURNS INT
  READS SQL DATA
  RETURN DATEDIFF(hoy(), (SELECT fecha FROM pagos_envios WHERE cod_agencia = p_agencia
                           ORDER BY fecha DESC, id DESC LIMIT 1))$$

CREATE OR REPLACE FUNCTION b_rec_ult_pago_fecha(p_codigo TEXT) RETURNS INT
  READS SQL DATA
  RETURN DATEDIFF(hoy(), (SELECT fecha FROM pagos_envios_rec WHERE cod_agencia = p_codigo
                           ORDER BY fecha DESC, id DESC LIMIT 1))$$

CREATE OR REPLACE FUNCTION b_age_ult_pago(p_agencia TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN (SELECT monto FROM pagos_envios WHERE cod_agencia = p_agencia ORDER BY fecha DESC, id DESC LIMIT 1)$$

CREATE OR REPLACE FUNCTION b_rec_ult_pago(p_codigo TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN (SELECT monto FROM pagos_envios_rec WHERE cod_agencia = p_codigo ORDER BY fecha DESC, id DESC LIMIT 1)$$

CREATE OR REPLACE FUNCTION cualajuste(p_id TEXT, p_banca TEXT) RETURNS VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN IF(IFNULL(p_id, '') REGEXP '^[0-9]{1,9}$',
            IFNULL((SELECT nombre FROM cargos_concepto WHERE id = CAST(p_id AS UNSIGNED)), ''), '')$$

DELIMITER ;
