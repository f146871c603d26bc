-- The day rows of the accounts (historico_pendiente for agencies, historico_pendiente_rec for
-- sub-banks): one row per code and day, computed from the sources and carried day to day.
--
-- Internal (the close, the settlements, the account writers and the network's creations call them;
-- no transaction statement, prepared statement, temporary table or result set, so stored functions
-- call them inside their own statement):
--
--   acc_recalc(code, d0)   recomputes every row of the code from d0 on, in date order, and creates the
--                          row of d0 (and of any later day a source names) when missing; a row of a day
--                          neither opened nor closed that no source names goes (a day's rows come with
--                          its open, so a code created on a day not opened yet gets its row then). code NULL: every
--                          agency and sub-bank at once, set-based (the day close). The caller holds the
--                          'acc:<code>' rows of bloqueos (acc_bloquear) when other writers may run.
--     Agency row (d, a): vb, vn, premios, util_dia = the sums over the lotteries of the history rows of
--     (d, a) (brutas, netas, premios, utilidad); por = vb - vn; cargos = the fixed-charge postings of d;
--     prestamos = the loan instalments collected on d; ajustes = the various charges of d under a
--     concept with es_sist 0 (or no concept row); varios = those under another system (es_sist > 0);
--     pagos = the payments (+) and sends (-) of d; pendiente = saldo of the row before; saldo =
--     pendiente + util_dia + cargos + prestamos + ajustes + varios - pagos. cod_banca: the owner in the
--     day's snapshot once the day is closed, else the current owner.
--     Sub-bank row (d, R): the same from historico_ganancias_rec and the _rec movements; every various
--     charge counts in ajustes; no fixed charges; cod_padre: the parent in the day's snapshot, else the
--     current one ('' under the head bank).
--   acc_recalc_dias(code, d0, d1) the same with the day figures recomputed for d0..d1 only (NULL: no
--                          end) and the carry for every row from d0 on, the rows after d1 moved by what
--                          the carry up to d1 moved (while no code is out of range): the day close,
--                          whose day alone changed, runs it with d1 = d0.
--   acc_recalc_red(d0, agencies)  after the history of day d0 alone changed for those agencies (a late
--                          result, a re-settlement of d0): the agencies of the JSON array and every
--                          sub-bank above them (in the snapshot of d0 when it has one, and in today's
--                          tree), each from d0. More than 100 agencies: those codes in one set-based
--                          pass of d0's figures, by their keys, that carries their later rows
--                          (acc_recalc_lista); NULL, or where that pass does not apply: every code so
--                          (acc_recalc_todos(d0, d0)). It takes no lock
--                          row: acc_bloquear_red(d0, agencies) takes the same codes' 'acc:' rows, and
--                          the history's writers call it before their first write (acc_red_codigos).
--   The sources are read with shared locks (current reads): a writer's snapshot may be older than the
--   movements another writer committed while it waited for its 'acc:' row.
--   acc_bloquear(code)     takes the 'acc:<code>' row (NULL: every code's, in ascending order).
--   acc_abrir_dias()       opens every day up to today not opened yet, in date order: its fixed charges
--                          posted and loan instalments collected (acc_postear_dia, prestamos.sql), then a
--                          row for every agency and sub-bank, carried from the day before
--                          (acc_recalc_aislado: a code whose figures would leave the rows' range stops
--                          no other code; it is logged in acc_fuera_rango, given the rows it lacks
--                          (acc_filas_fuera) and recomputed from there on by its next acc_recalc).
-- The network's walker before acc_red_codigos: it took the rows and recomputed in one call.
DROP PROCEDURE IF EXISTS acc_red;

DELIMITER $$

CREATE OR REPLACE PROCEDURE acc_recalc(IN p_codigo VARCHAR(10), IN p_desde DATE)
  MODIFIES SQL DATA
BEGIN
  -- A code a close left out of range is recomputed from the first day it could not be; once it fits, it
  -- is back in range.
  DECLARE v_fuera DATE DEFAULT NULL;
  IF p_codigo IS NOT NULL THEN
    SET v_fuera = (SELECT desde FROM acc_fuera_rango WHERE cod = p_codigo);
  END IF;
  CALL acc_recalc_dias(p_codigo, LEAST(p_desde, IFNULL(v_fuera, p_desde)), NULL);
  IF p_codigo IS NULL THEN
    DELETE FROM acc_fuera_rango WHERE desde >= p_desde;
  ELSEIF v_fuera IS NOT NULL THEN
    DELETE FROM acc_fuera_rango WHERE cod = p_codigo;
  END IF;
END$$

-- The recomputation of every code from d0 (to d1, NULL: no end; see acc_recalc_dias) in which one code's
-- figure that leaves the rows' DECIMAL(14,2) stops no other code (acc_recalc_todos), in the caller's
-- transaction (its own when there is none), ending with a warning naming the codes set aside. The
-- caller holds every 'acc:' row.
CREATE OR REPLACE PROCEDURE acc_recalc_aislado(IN p_desde DATE, IN p_hasta DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_propia TINYINT DEFAULT @@in_transaction = 0;
  DECLARE v_fuera TEXT DEFAULT '';
  -- Inside its caller's transaction, the caller's handler undoes it.
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_propia THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  IF v_propia THEN
    START TRANSACTION;
  END IF;
  CALL acc_recalc_todos(p_desde, p_hasta, v_fuera);
  IF v_propia THEN
    COMMIT;
  END IF;
  IF v_fuera <> '' THEN
    SET v_fuera = LEFT(CONCAT('Cuentas fuera del rango admitido, no recalculadas: ', v_fuera), 128);
    SIGNAL SQLSTATE '01000' SET MESSAGE_TEXT = v_fuera;
  END IF;
END$$

-- Every code from d0 (to d1) with no transaction statement, so that a stored function (a late result, a
-- closing of many codes) runs it inside its own statement: the codes an earlier call left out of range
-- are tried again first; then the set-based pass is tried under a savepoint; when a figure does not fit,
-- every code is recomputed alone (acc_recalc_uno), and a code that still does not fit keeps its rows as
-- they were, is logged in acc_fuera_rango and in the audit trail, and is named in p_fuera (', ' between).
CREATE OR REPLACE PROCEDURE acc_recalc_todos(IN p_desde DATE, IN p_hasta DATE, OUT p_fuera TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_falla TINYINT DEFAULT 0;
  DECLARE v_mal TINYINT;
  SET p_fuera = '';
  FOR m IN (SELECT cod, desde FROM acc_fuera_rango ORDER BY cod) DO
    CALL acc_recalc_uno(m.cod, m.desde, v_mal);
  END FOR;
  SAVEPOINT acc_todos;
  BEGIN
    DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET v_falla = 1;
    CALL acc_recalc_dias(NULL, p_desde, p_hasta);
  END;
  IF v_falla THEN
    ROLLBACK TO SAVEPOINT acc_todos;
    FOR c IN (SELECT codigo_age AS cod FROM agencias_banca
              UNION SELECT codigo_ban FROM datos_banca WHERE codigo_ban <> '0001'
              UNION SELECT cod_agencia FROM historico_pendiente WHERE fecha >= p_desde
              UNION SELECT cod_agencia FROM historico_pendiente_rec WHERE fecha >= p_desde
              ORDER BY 1) DO
      CALL acc_recalc_uno(c.cod, p_desde, v_mal);
      IF v_mal THEN
        SET p_fuera = CONCAT(p_fuera, IF(p_fuera = '', '', ', '), c.cod);
      END IF;
    END FOR;
  ELSE
    RELEASE SAVEPOINT acc_todos;
    -- The pass carried the codes still set aside from their frozen balance: they keep it (cuentas.sql).
    CALL acc_fuera_congelar(p_desde);
  END IF;
END$$

-- One code of acc_recalc_todos: recomputed from d0 (acc_recalc), or, when a figure would leave the
-- rows' range, left as it was, logged (acc_fuera_rango, the audit trail), given the day rows it lacks
-- (acc_filas_fuera) and p_mal = 1. A code already set aside from a later day F keeps F: its rows d0..F-1
-- alone are recomputed (acc_recalc_antes: the rows from F on stay as they were), and F moves earlier only
-- to a day of those that itself leaves the range. A code set aside from F <= d0 was recomputed from F on:
-- its first day out is then the first day of those that leaves the range (acc_recalc_desde: the rows
-- before it recomputed, the rows from it on as they were), so F moves later when a correction brought
-- its first days back, and never earlier. Its cause (acc_fuera_rango.causa) is 'apertura' when
-- the day open of that first day out set it aside (acc_abrir_dias names the day in acc_apertura, a row
-- of its connection inside its own transaction: no client can name one), and
-- stays the one of the day first logged.
CREATE OR REPLACE PROCEDURE acc_recalc_uno(IN p_codigo VARCHAR(10), IN p_desde DATE, OUT p_mal TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_error VARCHAR(200) DEFAULT '';
  DECLARE v_fuera DATE;
  DECLARE v_dia DATE;
  DECLARE v_apertura DATE;
  DECLARE EXIT HANDLER FOR SQLSTATE '22003'
  BEGIN
    GET DIAGNOSTICS CONDITION 1 v_error = MESSAGE_TEXT;
    ROLLBACK TO SAVEPOINT acc_uno;
    SET v_fuera = (SELECT desde FROM acc_fuera_rango WHERE cod = p_codigo), v_dia = p_desde;
    IF v_fuera > p_desde THEN
      CALL acc_recalc_antes(p_codigo, p_desde, v_fuera, v_dia);
    ELSEIF v_fuera IS NOT NULL THEN
      CALL acc_recalc_desde(p_codigo, v_fuera, v_dia);
    END IF;
    SET v_apertura = (SELECT fecha FROM acc_apertura WHERE conexion = CONNECTION_ID());
    INSERT INTO acc_fuera_rango (cod, desde, detectado, error, causa)
    VALUES (p_codigo, v_dia, TIMESTAMP(hoy(), ahora()), LEFT(v_error, 200),
            IF(v_dia <=> v_apertura, 'apertura', ''))
    ON DUPLICATE KEY UPDATE causa = IF(VALUES(desde) <> desde, VALUES(causa), causa),
                            desde = VALUES(desde), detectado = VALUES(detectado), error = VALUES(error);
    CALL b_auditar('', '0001', IF(b_sesion_usuario() = '', LEFT(SUBSTRING_INDEX(USER(), '@', 1), 30), b_sesion_usuario()),
                   LEFT(CONCAT('acc_recalc ', p_codigo, ' desde ', p_desde, ' | FUERA DE RANGO: ', v_error,
                               IF(v_dia = p_desde, '', CONCAT(' (fuera desde ', v_dia, ')'))), 1000));
    CALL acc_filas_fuera(p_codigo);
    -- Named to the caller: the connection's list of the codes set aside (its routine clears it first).
    SET @acc_fuera_codigos = LEFT(CONCAT_WS(', ', NULLIF(@acc_fuera_codigos, ''), p_codigo), 1000);
    SET p_mal = 1;
  END;
  SET p_mal = 0;
  SAVEPOINT acc_uno;
  CALL acc_recalc(p_codigo, p_desde);
  RELEASE SAVEPOINT acc_uno;
END$$

-- The rows d0..F-1 of a code set aside from F, after a write of day d0 < F: recomputed alone, up to the
-- last day before F they can carry, with no carry into the rows after it (acc_recalc_rango, p_arrastra
-- 0), which stay as they were. p_primero: F when d0..F-1 all fit, else the first of them that does not,
-- which is then the code's first day out.
CREATE OR REPLACE PROCEDURE acc_recalc_antes(IN p_codigo VARCHAR(10), IN p_desde DATE, IN p_fuera DATE,
                                             OUT p_primero DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hasta DATE DEFAULT p_fuera - INTERVAL 1 DAY;
  DECLARE v_falla TINYINT;
  SET p_primero = p_fuera;
  -- A balance carries day to day: when d0..x fits, every day up to x does, so the first day that does
  -- not is the one after the longest stretch that fits.
  tramo: WHILE v_hasta >= p_desde DO
    SET v_falla = 0;
    SAVEPOINT acc_antes;
    BEGIN
      DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET v_falla = 1;
      CALL acc_recalc_rango(p_codigo, p_desde, v_hasta, 0);
    END;
    IF NOT v_falla THEN
      RELEASE SAVEPOINT acc_antes;
      LEAVE tramo;
    END IF;
    ROLLBACK TO SAVEPOINT acc_antes;
    SET p_primero = v_hasta, v_hasta = v_hasta - INTERVAL 1 DAY;
  END WHILE;
END$$

-- The first day out of a code set aside from p_fuera whose recomputation from that day on did not fit:
-- p_primero, the first day from p_fuera on that leaves the range, found by halving (a balance carries
-- day to day: when p_fuera..x fits, every day up to x does). The rows p_fuera..p_primero-1 are
-- recomputed with no carry into the rows after (acc_recalc_rango, p_arrastra 0), which stay as they
-- were. When every day fits alone (nothing found out), p_primero stays p_fuera and nothing changes.
CREATE OR REPLACE PROCEDURE acc_recalc_desde(IN p_codigo VARCHAR(10), IN p_fuera DATE, OUT p_primero DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_bajo DATE DEFAULT p_fuera;
  DECLARE v_alto DATE;
  DECLARE v_medio DATE;
  DECLARE v_falla TINYINT;
  -- The last day the code's recomputation reaches (acc_recalc_codigo's).
  SET v_alto = GREATEST(hoy(), p_fuera,
                        IFNULL((SELECT MAX(fecha) FROM historico_pendiente WHERE cod_agencia = p_codigo), p_fuera),
                        IFNULL((SELECT MAX(fecha) FROM historico_pendiente_rec WHERE cod_agencia = p_codigo), p_fuera));
  SET p_primero = p_fuera;
  -- v_bajo..v_alto holds the first day out: the days before v_bajo fit, p_fuera..v_alto does not.
  SAVEPOINT acc_desde;
  BEGIN
    DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET v_falla = 1;
    SET v_falla = 0;
    CALL acc_recalc_rango(p_codigo, p_fuera, v_alto, 0);
  END;
  ROLLBACK TO SAVEPOINT acc_desde;
  IF NOT v_falla THEN
    RELEASE SAVEPOINT acc_desde;
  ELSE
    WHILE v_bajo < v_alto DO
      SET v_medio = v_bajo + INTERVAL DATEDIFF(v_alto, v_bajo) DIV 2 DAY, v_falla = 0;
      SAVEPOINT acc_desde;
      BEGIN
        DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET v_falla = 1;
        CALL acc_recalc_rango(p_codigo, p_fuera, v_medio, 0);
      END;
      ROLLBACK TO SAVEPOINT acc_desde;
      IF v_falla THEN
        SET v_alto = v_medio;
      ELSE
        SET v_bajo = v_medio + INTERVAL 1 DAY;
      END IF;
    END WHILE;
    RELEASE SAVEPOINT acc_desde;
    SET p_primero = v_bajo;
    IF p_primero > p_fuera THEN
      CALL acc_recalc_rango(p_codigo, p_fuera, p_primero - INTERVAL 1 DAY, 0);
    END IF;
  END IF;
END$$

-- The day rows a code set aside lacks (acc_fuera_rango): one for each day opened or closed from the
-- first day it could not carry up to today, with no figure of the day and the balance of its row before
-- (the day open could not write them). The code so stays on every day screen, where it is marked
-- out of range; the recomputation that brings it back writes those rows whole.
CREATE OR REPLACE PROCEDURE acc_filas_fuera(IN p_codigo VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_desde DATE DEFAULT (SELECT desde FROM acc_fuera_rango WHERE cod = p_codigo);
  IF v_desde IS NOT NULL THEN
    INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, pendiente, saldo)
    SELECT d.fecha, a.codigo_age, COALESCE(s.codigo_ban, a.codigo_ban),
           IFNULL((SELECT h.saldo FROM historico_pendiente h WHERE h.cod_agencia = p_codigo AND h.fecha < d.fecha
                    ORDER BY h.fecha DESC LIMIT 1), 0),
           IFNULL((SELECT h.saldo FROM historico_pendiente h WHERE h.cod_agencia = p_codigo AND h.fecha < d.fecha
                    ORDER BY h.fecha DESC LIMIT 1), 0)
      FROM (SELECT fecha FROM acc_dias_abiertos WHERE fecha BETWEEN v_desde AND hoy()
            UNION SELECT fecha FROM cierre_dia WHERE fecha BETWEEN v_desde AND hoy()) d
      JOIN agencias_banca a ON a.codigo_age = p_codigo
      LEFT JOIN arbol_dia_agencias s ON s.fecha = d.fecha AND s.codigo_age = p_codigo
     WHERE NOT EXISTS (SELECT 1 FROM historico_pendiente h WHERE h.cod_agencia = p_codigo AND h.fecha = d.fecha);
    INSERT INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre, pendiente, saldo)
    SELECT d.fecha, b.codigo_ban, COALESCE(s.codigo_pad, IF(b.codigo_pad = '0001', '', b.codigo_pad)),
           IFNULL((SELECT h.saldo FROM historico_pendiente_rec h WHERE h.cod_agencia = p_codigo AND h.fecha < d.fecha
                    ORDER BY h.fecha DESC LIMIT 1), 0),
           IFNULL((SELECT h.saldo FROM historico_pendiente_rec h WHERE h.cod_agencia = p_codigo AND h.fecha < d.fecha
                    ORDER BY h.fecha DESC LIMIT 1), 0)
      FROM (SELECT fecha FROM acc_dias_abiertos WHERE fecha BETWEEN v_desde AND hoy()
            UNION SELECT fecha FROM cierre_dia WHERE fecha BETWEEN v_desde AND hoy()) d
      JOIN datos_banca b ON b.codigo_ban = p_codigo AND b.codigo_ban <> '0001'
      LEFT JOIN arbol_dia s ON s.fecha = d.fecha AND s.codigo_ban = p_codigo
     WHERE NOT EXISTS (SELECT 1 FROM historico_pendiente_rec h WHERE h.cod_agencia = p_codigo AND h.fecha = d.fecha);
  END IF;
END$$

-- One code from d0 with no end goes to acc_recalc_codigo, which reads and writes only that code's rows;
-- every code, or an end day, to acc_recalc_rango.
CREATE OR REPLACE PROCEDURE acc_recalc_dias(IN p_codigo VARCHAR(10), IN p_desde DATE, IN p_hasta DATE)
  MODIFIES SQL DATA
BEGIN

  IF p_desde IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Fecha invalida';
  END IF;
  IF p_codigo IS NOT NULL AND p_hasta IS NULL THEN
    CALL acc_recalc_codigo(p_codigo, p_desde);
  ELSE
    CALL acc_recalc_rango(p_codigo, p_desde, p_hasta, 1);
  END IF;
END$$

-- The set-based recomputation of acc_recalc_dias: every code (p_codigo NULL, under every 'acc:' row), or
-- one code up to an end day. p_arrastra 0 (with an end day): the rows after it are left as they were,
-- neither summed nor carried (acc_recalc_antes: the rows of a code's days out).
CREATE OR REPLACE PROCEDURE acc_recalc_rango(IN p_codigo VARCHAR(10), IN p_desde DATE, IN p_hasta DATE,
                                             IN p_arrastra TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_todos TINYINT DEFAULT p_codigo IS NULL;
  DECLARE v_age TINYINT DEFAULT 0;
  DECLARE v_rec TINYINT DEFAULT 0;
  DECLARE v_dia_abierto TINYINT DEFAULT 0;
  DECLARE v_hasta DATE DEFAULT IFNULL(p_hasta, '9999-12-31');
  DECLARE v_lo VARCHAR(10) DEFAULT IFNULL(p_codigo, '');
  DECLARE v_hi VARCHAR(10) DEFAULT IFNULL(p_codigo, 'zzzzzzzzzz');
  DECLARE v_corte DATE DEFAULT '9999-12-31';

  -- With an end d1, the rows after it keep their figures, and every writer leaves each code's rows
  -- carried (a row's pendiente is the saldo of the row before it): they are carried by moving them all
  -- by what the carry up to d1 moved, the new saldo of the code's last row up to d1 less the pendiente
  -- of its first row after d1. The day close's day is then the only one summed again. Not while a code
  -- is out of range (acc_fuera_rango): its rows were left as they were, and every row is carried.
  IF p_hasta IS NOT NULL AND (NOT p_arrastra OR NOT EXISTS (SELECT 1 FROM acc_fuera_rango)) THEN
    SET v_corte = p_hasta;
  END IF;
  IF v_todos THEN
    -- Every code gets a row of d0 only when d0 was opened or closed; otherwise only the rows its sources
    -- name (a rebuild from a day before the first close).
    SET v_age = 1, v_rec = 1;
    SET v_dia_abierto = EXISTS (SELECT 1 FROM acc_dias_abiertos WHERE fecha = p_desde)
                     OR EXISTS (SELECT 1 FROM cierre_dia WHERE fecha = p_desde);
  ELSE
    SET v_age = EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo)
             OR EXISTS (SELECT 1 FROM historico_pendiente WHERE cod_agencia = p_codigo);
    SET v_rec = (p_codigo <> '0001' AND EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo))
             OR EXISTS (SELECT 1 FROM historico_pendiente_rec WHERE cod_agencia = p_codigo);
  END IF;

  IF v_age THEN
    -- The rows: d0 of the code (of every agency), and every later day a source names.
    -- Every agency of the day: those of its snapshot once it is closed, today's otherwise.
    INSERT IGNORE INTO historico_pendiente (fecha, cod_agencia, cod_banca)
    SELECT p_desde, a.codigo_age, a.codigo_ban FROM agencias_banca a
     WHERE (v_todos AND v_dia_abierto AND (NOT EXISTS (SELECT 1 FROM arbol_dia_agencias WHERE fecha = p_desde)
                         OR EXISTS (SELECT 1 FROM arbol_dia_agencias s
                                     WHERE s.fecha = p_desde AND s.codigo_age = a.codigo_age)))
        OR a.codigo_age = p_codigo;
    INSERT IGNORE INTO historico_pendiente (fecha, cod_agencia, cod_banca)
    SELECT s.fecha, s.cod, IFNULL(a.codigo_ban, '')
      FROM (SELECT fecha, cod_agencia AS cod FROM historico_ganancias
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT fecha, cod_agencia FROM pagos_envios
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT fecha, cod_agencia FROM cargos_varios
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT fecha, cod_agencia FROM cargos_fijos_apl
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT c.fecha, p.cod FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo
             WHERE c.fecha BETWEEN p_desde AND v_hasta AND p.tipo = 'A' AND p.cod BETWEEN v_lo AND v_hi) s
      LEFT JOIN agencias_banca a ON a.codigo_age = s.cod;

    UPDATE historico_pendiente h
      LEFT JOIN (SELECT cod_agencia, fecha, SUM(brutas) AS vb, SUM(netas) AS vn, SUM(premios) AS pr,
                        SUM(utilidad) AS u
                   FROM historico_ganancias WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY cod_agencia, fecha LOCK IN SHARE MODE) g ON g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha
      LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) AS m FROM pagos_envios
                  WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY cod_agencia, fecha LOCK IN SHARE MODE) p ON p.cod_agencia = h.cod_agencia AND p.fecha = h.fecha
      LEFT JOIN (SELECT v.cod_agencia, v.fecha, SUM(IF(IFNULL(k.es_sist, 0) = 0, v.monto, 0)) AS aj,
                        SUM(IF(IFNULL(k.es_sist, 0) > 0, v.monto, 0)) AS va
                   FROM cargos_varios v LEFT JOIN cargos_concepto k ON k.id = v.tipo_car
                  WHERE v.fecha BETWEEN p_desde AND v_hasta AND v.cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY v.cod_agencia, v.fecha LOCK IN SHARE MODE) c ON c.cod_agencia = h.cod_agencia AND c.fecha = h.fecha
      LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) AS m FROM cargos_fijos_apl
                  WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY cod_agencia, fecha LOCK IN SHARE MODE) f ON f.cod_agencia = h.cod_agencia AND f.fecha = h.fecha
      LEFT JOIN (SELECT p2.cod, c2.fecha, SUM(c2.monto) AS m
                   FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = c2.id_prestamo
                  WHERE c2.fecha BETWEEN p_desde AND v_hasta AND p2.tipo = 'A' AND p2.cod BETWEEN v_lo AND v_hi
                  GROUP BY p2.cod, c2.fecha LOCK IN SHARE MODE) l ON l.cod = h.cod_agencia AND l.fecha = h.fecha
      LEFT JOIN arbol_dia_agencias s ON s.fecha = h.fecha AND s.codigo_age = h.cod_agencia
      LEFT JOIN agencias_banca a ON a.codigo_age = h.cod_agencia
       SET h.vb = IFNULL(g.vb, 0), h.vn = IFNULL(g.vn, 0), h.por = IFNULL(g.vb, 0) - IFNULL(g.vn, 0),
           h.premios = IFNULL(g.pr, 0), h.util_dia = IFNULL(g.u, 0), h.cargos = IFNULL(f.m, 0),
           h.prestamos = IFNULL(l.m, 0), h.ajustes = IFNULL(c.aj, 0), h.varios = IFNULL(c.va, 0),
           h.pagos = IFNULL(p.m, 0), h.cod_banca = COALESCE(s.codigo_ban, a.codigo_ban, h.cod_banca)
     WHERE h.fecha BETWEEN p_desde AND v_hasta AND h.cod_agencia BETWEEN v_lo AND v_hi;

    -- A row of a day neither opened nor closed that no source names any more (a closing of another
    -- system deleted, say) goes: such a day has rows only for what was written on it.
    DELETE h FROM historico_pendiente h
     WHERE h.fecha BETWEEN p_desde AND v_hasta AND h.cod_agencia BETWEEN v_lo AND v_hi
       AND NOT EXISTS (SELECT 1 FROM acc_dias_abiertos a WHERE a.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cierre_dia c WHERE c.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM historico_ganancias g WHERE g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM pagos_envios p WHERE p.cod_agencia = h.cod_agencia AND p.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cargos_varios v WHERE v.cod_agencia = h.cod_agencia AND v.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cargos_fijos_apl f WHERE f.cod_agencia = h.cod_agencia AND f.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = c2.id_prestamo
                        WHERE p2.tipo = 'A' AND p2.cod = h.cod_agencia AND c2.fecha = h.fecha);

    -- The carry: each row's saldo is the saldo before d0 plus the running sum of the day figures. The
    -- saldo before d0 is the code's latest row before it, read by its key: the rows before d0 are not
    -- grouped (a late result of the last closed day would read every day of every code).
    UPDATE historico_pendiente h
      JOIN (SELECT w.cod_agencia, w.fecha,
                   w.util_dia + w.cargos + w.prestamos + w.ajustes + w.varios - w.pagos AS dia,
                   SUM(w.util_dia + w.cargos + w.prestamos + w.ajustes + w.varios - w.pagos)
                     OVER (PARTITION BY w.cod_agencia ORDER BY w.fecha) AS acum,
                   IFNULL((SELECT x.saldo FROM historico_pendiente x
                            WHERE x.cod_agencia = w.cod_agencia AND x.fecha < p_desde
                            ORDER BY x.fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0) AS antes
              FROM historico_pendiente w
             WHERE w.fecha BETWEEN p_desde AND v_corte AND w.cod_agencia BETWEEN v_lo AND v_hi LOCK IN SHARE MODE) t
        ON t.cod_agencia = h.cod_agencia AND t.fecha = h.fecha
       SET h.saldo = t.antes + t.acum, h.pendiente = t.antes + t.acum - t.dia;
    IF v_corte < '9999-12-31' AND p_arrastra THEN
      -- From the codes whose carry moved: the later rows of the others are not read; each code's last row
      -- up to d1 is read by its key.
      UPDATE (SELECT n.cod_agencia,
                     IFNULL((SELECT a.saldo FROM historico_pendiente a
                              WHERE a.cod_agencia = n.cod_agencia AND a.fecha <= v_corte
                              ORDER BY a.fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0) - n.pendiente AS delta
                FROM (SELECT x.cod_agencia, x.pendiente
                        FROM historico_pendiente x
                        JOIN (SELECT cod_agencia, MIN(fecha) AS f FROM historico_pendiente
                               WHERE fecha > v_corte AND cod_agencia BETWEEN v_lo AND v_hi
                               GROUP BY cod_agencia LOCK IN SHARE MODE) m ON m.cod_agencia = x.cod_agencia AND m.f = x.fecha LOCK IN SHARE MODE) n) d
        STRAIGHT_JOIN historico_pendiente h ON h.cod_agencia = d.cod_agencia AND h.fecha > v_corte
         SET h.saldo = h.saldo + d.delta, h.pendiente = h.pendiente + d.delta
       WHERE d.delta <> 0;
    END IF;
  END IF;

  IF v_rec THEN
    INSERT IGNORE INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre)
    SELECT p_desde, d.codigo_ban, IF(d.codigo_pad = '0001', '', d.codigo_pad) FROM datos_banca d
     WHERE d.codigo_ban <> '0001'
       AND ((v_todos AND v_dia_abierto AND (NOT EXISTS (SELECT 1 FROM arbol_dia WHERE fecha = p_desde)
                          OR EXISTS (SELECT 1 FROM arbol_dia s WHERE s.fecha = p_desde AND s.codigo_ban = d.codigo_ban)))
            OR d.codigo_ban = p_codigo);
    INSERT IGNORE INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre)
    SELECT s.fecha, s.cod, IFNULL(IF(d.codigo_pad = '0001', '', d.codigo_pad), '')
      FROM (SELECT fecha, cod_agencia AS cod FROM historico_ganancias_rec
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT fecha, cod_agencia FROM pagos_envios_rec
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT fecha, cod_agencia FROM cargos_varios_rec
             WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
            UNION SELECT c.fecha, p.cod FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo
             WHERE c.fecha BETWEEN p_desde AND v_hasta AND p.tipo = 'R' AND p.cod BETWEEN v_lo AND v_hi) s
      LEFT JOIN datos_banca d ON d.codigo_ban = s.cod;

    UPDATE historico_pendiente_rec h
      LEFT JOIN (SELECT cod_agencia, fecha, SUM(brutas) AS vb, SUM(netas) AS vn, SUM(premios) AS pr,
                        SUM(utilidad) AS u
                   FROM historico_ganancias_rec WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY cod_agencia, fecha LOCK IN SHARE MODE) g ON g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha
      LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) AS m FROM pagos_envios_rec
                  WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY cod_agencia, fecha LOCK IN SHARE MODE) p ON p.cod_agencia = h.cod_agencia AND p.fecha = h.fecha
      LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) AS m FROM cargos_varios_rec
                  WHERE fecha BETWEEN p_desde AND v_hasta AND cod_agencia BETWEEN v_lo AND v_hi
                  GROUP BY cod_agencia, fecha LOCK IN SHARE MODE) c ON c.cod_agencia = h.cod_agencia AND c.fecha = h.fecha
      LEFT JOIN (SELECT p2.cod, c2.fecha, SUM(c2.monto) AS m
                   FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = c2.id_prestamo
                  WHERE c2.fecha BETWEEN p_desde AND v_hasta AND p2.tipo = 'R' AND p2.cod BETWEEN v_lo AND v_hi
                  GROUP BY p2.cod, c2.fecha LOCK IN SHARE MODE) l ON l.cod = h.cod_agencia AND l.fecha = h.fecha
      LEFT JOIN arbol_dia s ON s.fecha = h.fecha AND s.codigo_ban = h.cod_agencia
      LEFT JOIN datos_banca d ON d.codigo_ban = h.cod_agencia
       SET h.vb = IFNULL(g.vb, 0), h.vn = IFNULL(g.vn, 0), h.por = IFNULL(g.vb, 0) - IFNULL(g.vn, 0),
           h.premios = IFNULL(g.pr, 0), h.util_dia = IFNULL(g.u, 0), h.cargos = 0,
           h.prestamos = IFNULL(l.m, 0), h.ajustes = IFNULL(c.m, 0), h.pagos = IFNULL(p.m, 0),
           h.cod_padre = COALESCE(s.codigo_pad, IF(d.codigo_pad = '0001', '', d.codigo_pad), h.cod_padre)
     WHERE h.fecha BETWEEN p_desde AND v_hasta AND h.cod_agencia BETWEEN v_lo AND v_hi;

    DELETE h FROM historico_pendiente_rec h
     WHERE h.fecha BETWEEN p_desde AND v_hasta AND h.cod_agencia BETWEEN v_lo AND v_hi
       AND NOT EXISTS (SELECT 1 FROM acc_dias_abiertos a WHERE a.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cierre_dia c WHERE c.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM historico_ganancias_rec g WHERE g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM pagos_envios_rec p WHERE p.cod_agencia = h.cod_agencia AND p.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cargos_varios_rec v WHERE v.cod_agencia = h.cod_agencia AND v.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = c2.id_prestamo
                        WHERE p2.tipo = 'R' AND p2.cod = h.cod_agencia AND c2.fecha = h.fecha);

    UPDATE historico_pendiente_rec h
      JOIN (SELECT w.cod_agencia, w.fecha,
                   w.util_dia + w.cargos + w.prestamos + w.ajustes - w.pagos AS dia,
                   SUM(w.util_dia + w.cargos + w.prestamos + w.ajustes - w.pagos)
                     OVER (PARTITION BY w.cod_agencia ORDER BY w.fecha) AS acum,
                   IFNULL((SELECT x.saldo FROM historico_pendiente_rec x
                            WHERE x.cod_agencia = w.cod_agencia AND x.fecha < p_desde
                            ORDER BY x.fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0) AS antes
              FROM historico_pendiente_rec w
             WHERE w.fecha BETWEEN p_desde AND v_corte AND w.cod_agencia BETWEEN v_lo AND v_hi LOCK IN SHARE MODE) t
        ON t.cod_agencia = h.cod_agencia AND t.fecha = h.fecha
       SET h.saldo = t.antes + t.acum, h.pendiente = t.antes + t.acum - t.dia;
    IF v_corte < '9999-12-31' AND p_arrastra THEN
      -- From the codes whose carry moved: the later rows of the others are not read.
      UPDATE (SELECT n.cod_agencia,
                     IFNULL((SELECT a.saldo FROM historico_pendiente_rec a
                              WHERE a.cod_agencia = n.cod_agencia AND a.fecha <= v_corte
                              ORDER BY a.fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0) - n.pendiente AS delta
                FROM (SELECT x.cod_agencia, x.pendiente
                        FROM historico_pendiente_rec x
                        JOIN (SELECT cod_agencia, MIN(fecha) AS f FROM historico_pendiente_rec
                               WHERE fecha > v_corte AND cod_agencia BETWEEN v_lo AND v_hi
                               GROUP BY cod_agencia LOCK IN SHARE MODE) m ON m.cod_agencia = x.cod_agencia AND m.f = x.fecha LOCK IN SHARE MODE) n) d
        STRAIGHT_JOIN historico_pendiente_rec h ON h.cod_agencia = d.cod_agencia AND h.fecha > v_corte
         SET h.saldo = h.saldo + d.delta, h.pendiente = h.pendiente + d.delta
       WHERE d.delta <> 0;
    END IF;
  END IF;
END$$

-- One code's rows from d0 on, every day from d0 to today (or to the code's last row when later) read
-- and written by its (code, day) key: each source is looked up day by day through its (code, day)
-- index, so the locks a writer takes lie on its own code's rows (and at most on the gap that follows
-- them), never on another code's rows: writers of different codes never wait on each other. The
-- figures are those of acc_recalc_rango, written again here because the two read their sources
-- differently (by key here; by day ranges there, which the close needs and which would lock the
-- neighbouring codes' rows here): a figure or a source goes into both, and DayRowPaths
-- (tests/db/test_pendientes.cpp) computes the same sources both ways and compares every column of
-- every row. The sources are read with locks (current reads, under the
-- code's 'acc:' row): a writer's snapshot may be older than the movements another writer of the code
-- committed while it waited for that row.
CREATE OR REPLACE PROCEDURE acc_recalc_codigo(IN p_codigo VARCHAR(10), IN p_desde DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_age TINYINT;
  DECLARE v_rec TINYINT;
  DECLARE v_n INT;
  DECLARE v_antes DECIMAL(14,2);
  DECLARE v_abierto TINYINT DEFAULT 0;

  SET v_age = EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo)
           OR EXISTS (SELECT 1 FROM historico_pendiente WHERE cod_agencia = p_codigo);
  SET v_rec = (p_codigo <> '0001' AND EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo))
           OR EXISTS (SELECT 1 FROM historico_pendiente_rec WHERE cod_agencia = p_codigo);

  IF v_age THEN
    -- The days: d0 up to today, or up to the code's last row when that is later.
    SET v_n = DATEDIFF(GREATEST(hoy(), p_desde,
                                IFNULL((SELECT MAX(fecha) FROM historico_pendiente WHERE cod_agencia = p_codigo), p_desde)),
                       p_desde);
    INSERT IGNORE INTO historico_pendiente (fecha, cod_agencia, cod_banca)
    SELECT p_desde + INTERVAL s.seq DAY, p_codigo,
           IFNULL((SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo), '')
      FROM seq_0_to_99999 s
     WHERE s.seq <= v_n
       AND ((s.seq = 0 AND EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo))
            OR EXISTS (SELECT 1 FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                        WHERE g.cod_agencia = p_codigo AND g.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM pagos_envios p FORCE INDEX (pagos_envios_agencia)
                        WHERE p.cod_agencia = p_codigo AND p.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM cargos_varios v FORCE INDEX (cargos_varios_agencia)
                        WHERE v.cod_agencia = p_codigo AND v.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM cargos_fijos_apl f FORCE INDEX (cargos_fijos_apl_agencia)
                        WHERE f.cod_agencia = p_codigo AND f.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM prestamos p2 FORCE INDEX (prestamos_cod) JOIN prestamos_cobros c2
                           ON c2.id_prestamo = p2.id AND c2.fecha = p_desde + INTERVAL s.seq DAY
                        WHERE p2.tipo = 'A' AND p2.cod = p_codigo));

    UPDATE seq_0_to_99999 s
      STRAIGHT_JOIN historico_pendiente h ON h.cod_agencia = p_codigo AND h.fecha = p_desde + INTERVAL s.seq DAY
      LEFT JOIN arbol_dia_agencias a2 ON a2.fecha = h.fecha AND a2.codigo_age = h.cod_agencia
      LEFT JOIN agencias_banca a ON a.codigo_age = h.cod_agencia
       SET h.vb = (SELECT IFNULL(SUM(g.brutas), 0) FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                    WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.vn = (SELECT IFNULL(SUM(g.netas), 0) FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                    WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.por = (SELECT IFNULL(SUM(g.brutas) - SUM(g.netas), 0) FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                     WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.premios = (SELECT IFNULL(SUM(g.premios), 0) FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                         WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.util_dia = (SELECT IFNULL(SUM(g.utilidad), 0) FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                          WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.cargos = (SELECT IFNULL(SUM(f.monto), 0) FROM cargos_fijos_apl f FORCE INDEX (cargos_fijos_apl_agencia)
                        WHERE f.cod_agencia = p_codigo AND f.fecha = h.fecha LOCK IN SHARE MODE),
           h.prestamos = (SELECT IFNULL(SUM(c2.monto), 0) FROM prestamos p2 FORCE INDEX (prestamos_cod)
                            JOIN prestamos_cobros c2 ON c2.id_prestamo = p2.id AND c2.fecha = h.fecha
                           WHERE p2.tipo = 'A' AND p2.cod = p_codigo LOCK IN SHARE MODE),
           h.ajustes = (SELECT IFNULL(SUM(v.monto), 0) FROM cargos_varios v FORCE INDEX (cargos_varios_agencia)
                          LEFT JOIN cargos_concepto k ON k.id = v.tipo_car
                         WHERE v.cod_agencia = p_codigo AND v.fecha = h.fecha AND IFNULL(k.es_sist, 0) = 0 LOCK IN SHARE MODE),
           h.varios = (SELECT IFNULL(SUM(v.monto), 0) FROM cargos_varios v FORCE INDEX (cargos_varios_agencia)
                         JOIN cargos_concepto k ON k.id = v.tipo_car
                        WHERE v.cod_agencia = p_codigo AND v.fecha = h.fecha AND k.es_sist > 0 LOCK IN SHARE MODE),
           h.pagos = (SELECT IFNULL(SUM(p.monto), 0) FROM pagos_envios p FORCE INDEX (pagos_envios_agencia)
                       WHERE p.cod_agencia = p_codigo AND p.fecha = h.fecha LOCK IN SHARE MODE),
           h.cod_banca = COALESCE(a2.codigo_ban, a.codigo_ban, h.cod_banca)
     WHERE s.seq <= v_n;

    -- A row of a day neither opened nor closed that no source names any more goes (acc_recalc_rango).
    DELETE h FROM seq_0_to_99999 s
      STRAIGHT_JOIN historico_pendiente h ON h.cod_agencia = p_codigo AND h.fecha = p_desde + INTERVAL s.seq DAY
     WHERE s.seq <= v_n
       AND NOT EXISTS (SELECT 1 FROM acc_dias_abiertos a WHERE a.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cierre_dia c WHERE c.fecha = h.fecha)
       AND h.vb = 0 AND h.vn = 0 AND h.premios = 0 AND h.util_dia = 0 AND h.cargos = 0 AND h.prestamos = 0
       AND h.ajustes = 0 AND h.varios = 0 AND h.pagos = 0
       AND NOT EXISTS (SELECT 1 FROM historico_ganancias g FORCE INDEX (historico_ganancias_agencia)
                        WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM pagos_envios p FORCE INDEX (pagos_envios_agencia)
                        WHERE p.cod_agencia = p_codigo AND p.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cargos_varios v FORCE INDEX (cargos_varios_agencia)
                        WHERE v.cod_agencia = p_codigo AND v.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cargos_fijos_apl f FORCE INDEX (cargos_fijos_apl_agencia)
                        WHERE f.cod_agencia = p_codigo AND f.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM prestamos p2 FORCE INDEX (prestamos_cod) JOIN prestamos_cobros c2
                          ON c2.id_prestamo = p2.id AND c2.fecha = h.fecha
                        WHERE p2.tipo = 'A' AND p2.cod = p_codigo);

    -- The carry from the saldo of the code's row before d0: the day before, else the latest one.
    SET v_antes = (SELECT saldo FROM historico_pendiente WHERE cod_agencia = p_codigo AND fecha = p_desde - INTERVAL 1 DAY LOCK IN SHARE MODE);
    IF v_antes IS NULL THEN
      SET v_antes = IFNULL((SELECT saldo FROM historico_pendiente WHERE cod_agencia = p_codigo AND fecha < p_desde
                             ORDER BY fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0);
    END IF;
    UPDATE (SELECT w.fecha, w.util_dia + w.cargos + w.prestamos + w.ajustes + w.varios - w.pagos AS dia,
                   SUM(w.util_dia + w.cargos + w.prestamos + w.ajustes + w.varios - w.pagos) OVER (ORDER BY w.fecha) AS acum
              FROM seq_0_to_99999 s
              STRAIGHT_JOIN historico_pendiente w ON w.cod_agencia = p_codigo AND w.fecha = p_desde + INTERVAL s.seq DAY
             WHERE s.seq <= v_n LOCK IN SHARE MODE) t
      STRAIGHT_JOIN historico_pendiente h ON h.cod_agencia = p_codigo AND h.fecha = t.fecha
       SET h.saldo = v_antes + t.acum, h.pendiente = v_antes + t.acum - t.dia;
  END IF;

  IF v_rec THEN
    SET v_n = DATEDIFF(GREATEST(hoy(), p_desde,
                                IFNULL((SELECT MAX(fecha) FROM historico_pendiente_rec WHERE cod_agencia = p_codigo), p_desde)),
                       p_desde);
    INSERT IGNORE INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre)
    SELECT p_desde + INTERVAL s.seq DAY, p_codigo,
           IFNULL((SELECT IF(codigo_pad = '0001', '', codigo_pad) FROM datos_banca WHERE codigo_ban = p_codigo), '')
      FROM seq_0_to_99999 s
     WHERE s.seq <= v_n
       AND ((s.seq = 0 AND p_codigo <> '0001' AND EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo))
            OR EXISTS (SELECT 1 FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                        WHERE g.cod_agencia = p_codigo AND g.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM pagos_envios_rec p FORCE INDEX (pagos_envios_rec_codigo)
                        WHERE p.cod_agencia = p_codigo AND p.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM cargos_varios_rec v FORCE INDEX (cargos_varios_rec_codigo)
                        WHERE v.cod_agencia = p_codigo AND v.fecha = p_desde + INTERVAL s.seq DAY)
            OR EXISTS (SELECT 1 FROM prestamos p2 FORCE INDEX (prestamos_cod) JOIN prestamos_cobros c2
                           ON c2.id_prestamo = p2.id AND c2.fecha = p_desde + INTERVAL s.seq DAY
                        WHERE p2.tipo = 'R' AND p2.cod = p_codigo));

    UPDATE seq_0_to_99999 s
      STRAIGHT_JOIN historico_pendiente_rec h ON h.cod_agencia = p_codigo AND h.fecha = p_desde + INTERVAL s.seq DAY
      LEFT JOIN arbol_dia a2 ON a2.fecha = h.fecha AND a2.codigo_ban = h.cod_agencia
      LEFT JOIN datos_banca d ON d.codigo_ban = h.cod_agencia
       SET h.vb = (SELECT IFNULL(SUM(g.brutas), 0) FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                    WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.vn = (SELECT IFNULL(SUM(g.netas), 0) FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                    WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.por = (SELECT IFNULL(SUM(g.brutas) - SUM(g.netas), 0) FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                     WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.premios = (SELECT IFNULL(SUM(g.premios), 0) FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                         WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.util_dia = (SELECT IFNULL(SUM(g.utilidad), 0) FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                          WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha LOCK IN SHARE MODE),
           h.cargos = 0,
           h.prestamos = (SELECT IFNULL(SUM(c2.monto), 0) FROM prestamos p2 FORCE INDEX (prestamos_cod)
                            JOIN prestamos_cobros c2 ON c2.id_prestamo = p2.id AND c2.fecha = h.fecha
                           WHERE p2.tipo = 'R' AND p2.cod = p_codigo LOCK IN SHARE MODE),
           h.ajustes = (SELECT IFNULL(SUM(v.monto), 0) FROM cargos_varios_rec v FORCE INDEX (cargos_varios_rec_codigo)
                         WHERE v.cod_agencia = p_codigo AND v.fecha = h.fecha LOCK IN SHARE MODE),
           h.pagos = (SELECT IFNULL(SUM(p.monto), 0) FROM pagos_envios_rec p FORCE INDEX (pagos_envios_rec_codigo)
                       WHERE p.cod_agencia = p_codigo AND p.fecha = h.fecha LOCK IN SHARE MODE),
           h.cod_padre = COALESCE(a2.codigo_pad, IF(d.codigo_pad = '0001', '', d.codigo_pad), h.cod_padre)
     WHERE s.seq <= v_n;

    DELETE h FROM seq_0_to_99999 s
      STRAIGHT_JOIN historico_pendiente_rec h ON h.cod_agencia = p_codigo AND h.fecha = p_desde + INTERVAL s.seq DAY
     WHERE s.seq <= v_n
       AND NOT EXISTS (SELECT 1 FROM acc_dias_abiertos a WHERE a.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cierre_dia c WHERE c.fecha = h.fecha)
       AND h.vb = 0 AND h.vn = 0 AND h.premios = 0 AND h.util_dia = 0 AND h.prestamos = 0 AND h.ajustes = 0
       AND h.pagos = 0
       AND NOT EXISTS (SELECT 1 FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                        WHERE g.cod_agencia = p_codigo AND g.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM pagos_envios_rec p FORCE INDEX (pagos_envios_rec_codigo)
                        WHERE p.cod_agencia = p_codigo AND p.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM cargos_varios_rec v FORCE INDEX (cargos_varios_rec_codigo)
                        WHERE v.cod_agencia = p_codigo AND v.fecha = h.fecha)
       AND NOT EXISTS (SELECT 1 FROM prestamos p2 FORCE INDEX (prestamos_cod) JOIN prestamos_cobros c2
                          ON c2.id_prestamo = p2.id AND c2.fecha = h.fecha
                        WHERE p2.tipo = 'R' AND p2.cod = p_codigo);

    SET v_antes = (SELECT saldo FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND fecha = p_desde - INTERVAL 1 DAY LOCK IN SHARE MODE);
    IF v_antes IS NULL THEN
      SET v_antes = IFNULL((SELECT saldo FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND fecha < p_desde
                             ORDER BY fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0);
    END IF;
    UPDATE (SELECT w.fecha, w.util_dia + w.cargos + w.prestamos + w.ajustes - w.pagos AS dia,
                   SUM(w.util_dia + w.cargos + w.prestamos + w.ajustes - w.pagos) OVER (ORDER BY w.fecha) AS acum
              FROM seq_0_to_99999 s
              STRAIGHT_JOIN historico_pendiente_rec w ON w.cod_agencia = p_codigo AND w.fecha = p_desde + INTERVAL s.seq DAY
             WHERE s.seq <= v_n LOCK IN SHARE MODE) t
      STRAIGHT_JOIN historico_pendiente_rec h ON h.cod_agencia = p_codigo AND h.fecha = t.fecha
       SET h.saldo = v_antes + t.acum, h.pendiente = v_antes + t.acum - t.dia;
  END IF;
END$$

-- Every code's 'acc:' row (NULL) through the one lock routine (b_bloqueo('acc:'), bloqueos.sql, with its
-- snapshot check), or one code's as a turn (b_bloqueo_turno): the writers of one code's accounts are
-- many and brief, and a snapshot check would stop each one that waited for another (the console's
-- retries starve under a few cashiers of one agency); what they decide on after it they read through
-- the statements that change it or with locking reads (the recomputation's LOCK IN SHARE MODE).
CREATE OR REPLACE PROCEDURE acc_bloquear(IN p_codigo VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  IF p_codigo IS NULL THEN
    CALL b_bloqueo('acc:');
  ELSEIF p_codigo <> '' THEN
    CALL b_bloqueo_turno(CONCAT('acc:', p_codigo));
  END IF;
END$$

-- The codes a change of some agencies' day d reaches: the agencies and every sub-bank above them in
-- the tree of d (its snapshot) and in today's tree, each once, as a JSON array in ascending order; NULL
-- for every code (agencies NULL, or more than 100 of them: a large part of the network is recomputed
-- whole, one set-based pass beating a pass per code). acc_bloquear_red takes their 'acc:' rows (every
-- code's for NULL), in that order; acc_recalc_red recomputes them and takes no row: a routine that
-- rewrites the history of those agencies calls acc_bloquear_red with the same arguments before its first
-- write (so that no account writer waits on history rows it holds while it waits on theirs), and
-- acc_recalc_red after it.
CREATE OR REPLACE PROCEDURE acc_red_codigos(IN p_desde DATE, IN p_agencias LONGTEXT, OUT p_codigos LONGTEXT)
  READS SQL DATA
BEGIN
  IF p_agencias IS NULL OR (JSON_VALID(p_agencias) AND JSON_LENGTH(p_agencias) > 100) THEN
    SET p_codigos = NULL;
  ELSE
    CALL acc_red_alcance(p_desde, p_agencias, p_codigos);
  END IF;
END$$

-- The codes of acc_red_codigos with no bound on the agencies: '[]' for none or a text that is no JSON
-- array, NULL only for agencies NULL.
CREATE OR REPLACE PROCEDURE acc_red_alcance(IN p_desde DATE, IN p_agencias LONGTEXT, OUT p_codigos LONGTEXT)
  READS SQL DATA
BEGIN
  -- A procedure, read without locks: a stored function's reads inside a writer's statement take shared
  -- locks on the tree's rows, which a writer holding the 'acc:' rows then waits on.
  IF p_agencias IS NULL THEN
    SET p_codigos = NULL;
  ELSEIF NOT JSON_VALID(p_agencias) OR JSON_LENGTH(p_agencias) = 0 THEN
    SET p_codigos = '[]';
  ELSE
    WITH RECURSIVE ag AS (
      SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
               COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j),
    duenio AS (
      SELECT s.codigo_ban AS cod FROM ag JOIN arbol_dia_agencias s ON s.fecha = p_desde AND s.codigo_age = ag.codigo
      UNION SELECT a.codigo_ban FROM ag JOIN agencias_banca a ON a.codigo_age = ag.codigo),
    arriba AS (
      SELECT cod FROM duenio WHERE cod <> '0001' AND cod <> ''
      UNION SELECT s.codigo_pad FROM arriba JOIN arbol_dia s ON s.fecha = p_desde AND s.codigo_ban = arriba.cod
             WHERE s.codigo_pad <> '' AND s.codigo_pad <> '0001'),
    red AS (
      SELECT codigo FROM ag
      UNION SELECT cod FROM arriba
      UNION SELECT r.ancestro FROM duenio JOIN arbol_rec r ON r.codigo = duenio.cod WHERE r.ancestro <> '0001')
    SELECT IFNULL(JSON_ARRAYAGG(codigo ORDER BY codigo), '[]') INTO p_codigos FROM red;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE acc_bloquear_red(IN p_desde DATE, IN p_agencias LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_codigos LONGTEXT;
  CALL acc_red_codigos(p_desde, p_agencias, v_codigos);
  IF v_codigos IS NULL THEN
    CALL acc_bloquear(NULL);
  ELSE
    -- Every lock first, in ascending order, then the rows.
    FOR x IN (SELECT j.cod FROM JSON_TABLE(v_codigos, '$[*]' COLUMNS (n FOR ORDINALITY,
                cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j ORDER BY j.n) DO
      CALL acc_bloquear(x.cod);
    END FOR;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE acc_recalc_red(IN p_desde DATE, IN p_agencias LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_codigos LONGTEXT;
  DECLARE v_mal TINYINT;
  DECLARE v_hecho TINYINT DEFAULT 0;
  DECLARE v_fuera TEXT;
  CALL acc_red_codigos(p_desde, p_agencias, v_codigos);
  IF v_codigos IS NULL THEN
    -- More than a hundred agencies: their codes in one set-based pass by their keys (acc_recalc_lista),
    -- one statement per table rather than a pass per code; the day's figures of the other codes did not
    -- move. Where that pass does not apply (agencies NULL, a day neither opened nor closed, a code set
    -- aside, a figure out of range): every code, d0's figures summed again and the later rows carried by
    -- what d0's balance moved (acc_recalc_dias with d1 = d0, as the day close).
    IF p_agencias IS NOT NULL THEN
      CALL acc_red_alcance(p_desde, p_agencias, v_codigos);
      CALL acc_recalc_lista(p_desde, v_codigos, v_hecho);
    END IF;
    IF NOT v_hecho THEN
      CALL acc_recalc_todos(p_desde, p_desde, v_fuera);
    END IF;
  ELSE
    -- A code whose figures would leave the rows' range is set aside (acc_recalc_uno): every other code
    -- gets its rows.
    FOR x IN (SELECT j.cod FROM JSON_TABLE(v_codigos, '$[*]' COLUMNS (n FOR ORDINALITY,
                cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j ORDER BY j.n) DO
      CALL acc_recalc_uno(x.cod, p_desde, v_mal);
    END FOR;
  END IF;
END$$

-- The rows of day d0 of the codes of a JSON array (agencies and sub-banks, as acc_red_alcance gives
-- them) after that day's sources changed for them alone, and their later rows moved by what their
-- balance of d0 moved: the rows of acc_recalc_rango(NULL, d0, d0) for those codes, the other codes'
-- rows not read. One statement per table, each code's rows and sources read by their (code, day) keys.
-- p_hecho 0, nothing written: d0 neither opened nor closed (its rows may have to go), a code set aside
-- (acc_fuera_rango: every row is carried then), or a figure out of the rows' range (rolled back to the
-- savepoint of the caller's transaction, or of a stored function's statement); the caller then
-- recomputes every code. Its figures are those of acc_recalc_rango and
-- acc_recalc_codigo (DayRowPaths, tests/db/test_pendientes.cpp, compares the three).
CREATE OR REPLACE PROCEDURE acc_recalc_lista(IN p_desde DATE, IN p_codigos LONGTEXT, OUT p_hecho TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_falla TINYINT DEFAULT 0;
  -- The days from d0 to the last day any code has a row of (today at least): each code's rows are read
  -- by their (code, day) keys, d0 + 0 .. d0 + v_n.
  DECLARE v_n INT;
  -- The codes of the list that have agency rows, and those that have sub-bank rows (as acc_recalc_codigo
  -- tells them: the code exists, or has rows).
  DECLARE v_age LONGTEXT;
  DECLARE v_rec LONGTEXT;
  SET p_hecho = 0;
  IF p_desde IS NOT NULL AND JSON_VALID(p_codigos)
     AND (EXISTS (SELECT 1 FROM acc_dias_abiertos WHERE fecha = p_desde)
          OR EXISTS (SELECT 1 FROM cierre_dia WHERE fecha = p_desde))
     AND NOT EXISTS (SELECT 1 FROM acc_fuera_rango) THEN
    SET v_n = DATEDIFF(GREATEST(hoy(), p_desde, IFNULL((SELECT MAX(fecha) FROM historico_pendiente), p_desde),
                                IFNULL((SELECT MAX(fecha) FROM historico_pendiente_rec), p_desde)), p_desde);
    SELECT IFNULL(JSON_ARRAYAGG(j.cod), '[]') INTO v_age FROM JSON_TABLE(p_codigos, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
     WHERE EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = j.cod)
        OR EXISTS (SELECT 1 FROM historico_pendiente WHERE cod_agencia = j.cod);
    SELECT IFNULL(JSON_ARRAYAGG(j.cod), '[]') INTO v_rec FROM JSON_TABLE(p_codigos, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
     WHERE (j.cod <> '0001' AND EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = j.cod))
        OR EXISTS (SELECT 1 FROM historico_pendiente_rec WHERE cod_agencia = j.cod);
    SAVEPOINT acc_lista;
    BEGIN
      DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET v_falla = 1;
      -- The rows of d0: every agency of the day's snapshot (of today's tree when it has none), and every
      -- code a source of d0 names.
      INSERT IGNORE INTO historico_pendiente (fecha, cod_agencia, cod_banca)
      SELECT p_desde, j.cod, IFNULL(a.codigo_ban, '')
        FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
        LEFT JOIN agencias_banca a ON a.codigo_age = j.cod
       WHERE NOT EXISTS (SELECT 1 FROM historico_pendiente x WHERE x.cod_agencia = j.cod AND x.fecha = p_desde)
         AND ((a.codigo_age IS NOT NULL
              AND (NOT EXISTS (SELECT 1 FROM arbol_dia_agencias WHERE fecha = p_desde)
                   OR EXISTS (SELECT 1 FROM arbol_dia_agencias s WHERE s.fecha = p_desde AND s.codigo_age = j.cod)))
          OR EXISTS (SELECT 1 FROM historico_ganancias g WHERE g.fecha = p_desde AND g.cod_agencia = j.cod)
          OR EXISTS (SELECT 1 FROM pagos_envios p FORCE INDEX (pagos_envios_agencia)
                      WHERE p.cod_agencia = j.cod AND p.fecha = p_desde)
          OR EXISTS (SELECT 1 FROM cargos_varios v FORCE INDEX (cargos_varios_agencia)
                      WHERE v.cod_agencia = j.cod AND v.fecha = p_desde)
          OR EXISTS (SELECT 1 FROM cargos_fijos_apl f FORCE INDEX (cargos_fijos_apl_agencia)
                      WHERE f.cod_agencia = j.cod AND f.fecha = p_desde)
          OR EXISTS (SELECT 1 FROM prestamos p2 FORCE INDEX (prestamos_cod) JOIN prestamos_cobros c2
                         ON c2.id_prestamo = p2.id AND c2.fecha = p_desde
                      WHERE p2.tipo = 'A' AND p2.cod = j.cod));
      -- The figures of d0 and its balance (the saldo of the code's row before d0 plus the day's), and each
      -- later row moved by what that balance moved against the pendiente of the code's first row after d0.
      UPDATE (SELECT j.cod, IFNULL(g.vb, 0) AS vb, IFNULL(g.vn, 0) AS vn, IFNULL(g.pr, 0) AS pr,
                     IFNULL(g.u, 0) AS u, IFNULL(f.m, 0) AS ca, IFNULL(l.m, 0) AS pre, IFNULL(c.aj, 0) AS aj,
                     IFNULL(c.va, 0) AS va, IFNULL(p.m, 0) AS pa,
                     IFNULL(g.u, 0) + IFNULL(f.m, 0) + IFNULL(l.m, 0) + IFNULL(c.aj, 0) + IFNULL(c.va, 0)
                       - IFNULL(p.m, 0) AS dia,
                     IFNULL((SELECT x.saldo FROM historico_pendiente x
                              WHERE x.cod_agencia = j.cod AND x.fecha < p_desde
                              ORDER BY x.fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0) AS antes,
                     (SELECT x.pendiente FROM seq_0_to_99999 q
                        STRAIGHT_JOIN historico_pendiente x ON x.cod_agencia = j.cod AND x.fecha = p_desde + INTERVAL q.seq DAY
                       WHERE q.seq BETWEEN 1 AND v_n ORDER BY q.seq LIMIT 1 LOCK IN SHARE MODE) AS despues
                FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
                LEFT JOIN (SELECT j2.cod, SUM(g.brutas) AS vb, SUM(g.netas) AS vn, SUM(g.premios) AS pr,
                                  SUM(g.utilidad) AS u
                             FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN historico_ganancias g ON g.fecha = p_desde AND g.cod_agencia = j2.cod
                            GROUP BY j2.cod LOCK IN SHARE MODE) g ON g.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(p.monto) AS m
                             FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN pagos_envios p FORCE INDEX (pagos_envios_agencia)
                               ON p.cod_agencia = j2.cod AND p.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) p ON p.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(IF(IFNULL(k.es_sist, 0) = 0, v.monto, 0)) AS aj,
                                  SUM(IF(IFNULL(k.es_sist, 0) > 0, v.monto, 0)) AS va
                             FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN cargos_varios v FORCE INDEX (cargos_varios_agencia)
                               ON v.cod_agencia = j2.cod AND v.fecha = p_desde
                             LEFT JOIN cargos_concepto k ON k.id = v.tipo_car
                            GROUP BY j2.cod LOCK IN SHARE MODE) c ON c.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(f.monto) AS m
                             FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN cargos_fijos_apl f FORCE INDEX (cargos_fijos_apl_agencia)
                               ON f.cod_agencia = j2.cod AND f.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) f ON f.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(c2.monto) AS m
                             FROM JSON_TABLE(v_age, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN prestamos p2 FORCE INDEX (prestamos_cod)
                               ON p2.tipo = 'A' AND p2.cod = j2.cod
                             JOIN prestamos_cobros c2 ON c2.id_prestamo = p2.id AND c2.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) l ON l.cod = j.cod) t
        STRAIGHT_JOIN seq_0_to_99999 q ON q.seq <= v_n
        STRAIGHT_JOIN historico_pendiente h ON h.cod_agencia = t.cod AND h.fecha = p_desde + INTERVAL q.seq DAY
        LEFT JOIN arbol_dia_agencias s ON s.fecha = p_desde AND s.codigo_age = t.cod
        LEFT JOIN agencias_banca a ON a.codigo_age = t.cod
         SET h.vb = IF(h.fecha = p_desde, t.vb, h.vb), h.vn = IF(h.fecha = p_desde, t.vn, h.vn),
             h.por = IF(h.fecha = p_desde, t.vb - t.vn, h.por), h.premios = IF(h.fecha = p_desde, t.pr, h.premios),
             h.util_dia = IF(h.fecha = p_desde, t.u, h.util_dia), h.cargos = IF(h.fecha = p_desde, t.ca, h.cargos),
             h.prestamos = IF(h.fecha = p_desde, t.pre, h.prestamos),
             h.ajustes = IF(h.fecha = p_desde, t.aj, h.ajustes), h.varios = IF(h.fecha = p_desde, t.va, h.varios),
             h.pagos = IF(h.fecha = p_desde, t.pa, h.pagos),
             h.cod_banca = IF(h.fecha = p_desde, COALESCE(s.codigo_ban, a.codigo_ban, h.cod_banca), h.cod_banca),
             h.pendiente = IF(h.fecha = p_desde, t.antes, h.pendiente + t.antes + t.dia - t.despues),
             h.saldo = IF(h.fecha = p_desde, t.antes + t.dia, h.saldo + t.antes + t.dia - t.despues)
       WHERE h.fecha = p_desde OR t.antes + t.dia <> t.despues;

      INSERT IGNORE INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre)
      SELECT p_desde, j.cod, IFNULL(IF(d.codigo_pad = '0001', '', d.codigo_pad), '')
        FROM JSON_TABLE(v_rec, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
        LEFT JOIN datos_banca d ON d.codigo_ban = j.cod
       WHERE j.cod <> '0001'
         AND NOT EXISTS (SELECT 1 FROM historico_pendiente_rec x WHERE x.cod_agencia = j.cod AND x.fecha = p_desde)
         AND ((d.codigo_ban IS NOT NULL
               AND (NOT EXISTS (SELECT 1 FROM arbol_dia WHERE fecha = p_desde)
                    OR EXISTS (SELECT 1 FROM arbol_dia s WHERE s.fecha = p_desde AND s.codigo_ban = j.cod)))
              OR EXISTS (SELECT 1 FROM historico_ganancias_rec g FORCE INDEX (historico_ganancias_rec_banca_montos)
                          WHERE g.cod_agencia = j.cod AND g.fecha = p_desde)
              OR EXISTS (SELECT 1 FROM pagos_envios_rec p FORCE INDEX (pagos_envios_rec_codigo)
                          WHERE p.cod_agencia = j.cod AND p.fecha = p_desde)
              OR EXISTS (SELECT 1 FROM cargos_varios_rec v FORCE INDEX (cargos_varios_rec_codigo)
                          WHERE v.cod_agencia = j.cod AND v.fecha = p_desde)
              OR EXISTS (SELECT 1 FROM prestamos p2 FORCE INDEX (prestamos_cod) JOIN prestamos_cobros c2
                             ON c2.id_prestamo = p2.id AND c2.fecha = p_desde
                          WHERE p2.tipo = 'R' AND p2.cod = j.cod));
      UPDATE (SELECT j.cod, IFNULL(g.vb, 0) AS vb, IFNULL(g.vn, 0) AS vn, IFNULL(g.pr, 0) AS pr,
                     IFNULL(g.u, 0) AS u, IFNULL(l.m, 0) AS pre, IFNULL(c.m, 0) AS aj, IFNULL(p.m, 0) AS pa,
                     IFNULL(g.u, 0) + IFNULL(l.m, 0) + IFNULL(c.m, 0) - IFNULL(p.m, 0) AS dia,
                     IFNULL((SELECT x.saldo FROM historico_pendiente_rec x
                              WHERE x.cod_agencia = j.cod AND x.fecha < p_desde
                              ORDER BY x.fecha DESC LIMIT 1 LOCK IN SHARE MODE), 0) AS antes,
                     (SELECT x.pendiente FROM seq_0_to_99999 q
                        STRAIGHT_JOIN historico_pendiente_rec x ON x.cod_agencia = j.cod AND x.fecha = p_desde + INTERVAL q.seq DAY
                       WHERE q.seq BETWEEN 1 AND v_n ORDER BY q.seq LIMIT 1 LOCK IN SHARE MODE) AS despues
                FROM JSON_TABLE(v_rec, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
                LEFT JOIN (SELECT j2.cod, SUM(g.brutas) AS vb, SUM(g.netas) AS vn, SUM(g.premios) AS pr,
                                  SUM(g.utilidad) AS u
                             FROM JSON_TABLE(v_rec, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN historico_ganancias_rec g
                               FORCE INDEX (historico_ganancias_rec_banca_montos)
                               ON g.cod_agencia = j2.cod AND g.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) g ON g.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(p.monto) AS m
                             FROM JSON_TABLE(v_rec, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN pagos_envios_rec p FORCE INDEX (pagos_envios_rec_codigo)
                               ON p.cod_agencia = j2.cod AND p.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) p ON p.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(v.monto) AS m
                             FROM JSON_TABLE(v_rec, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN cargos_varios_rec v FORCE INDEX (cargos_varios_rec_codigo)
                               ON v.cod_agencia = j2.cod AND v.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) c ON c.cod = j.cod
                LEFT JOIN (SELECT j2.cod, SUM(c2.monto) AS m
                             FROM JSON_TABLE(v_rec, '$[*]' COLUMNS (cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j2 STRAIGHT_JOIN prestamos p2 FORCE INDEX (prestamos_cod)
                               ON p2.tipo = 'R' AND p2.cod = j2.cod
                             JOIN prestamos_cobros c2 ON c2.id_prestamo = p2.id AND c2.fecha = p_desde
                            GROUP BY j2.cod LOCK IN SHARE MODE) l ON l.cod = j.cod) t
        STRAIGHT_JOIN seq_0_to_99999 q ON q.seq <= v_n
        STRAIGHT_JOIN historico_pendiente_rec h ON h.cod_agencia = t.cod AND h.fecha = p_desde + INTERVAL q.seq DAY
        LEFT JOIN arbol_dia s ON s.fecha = p_desde AND s.codigo_ban = t.cod
        LEFT JOIN datos_banca d ON d.codigo_ban = t.cod
         SET h.vb = IF(h.fecha = p_desde, t.vb, h.vb), h.vn = IF(h.fecha = p_desde, t.vn, h.vn),
             h.por = IF(h.fecha = p_desde, t.vb - t.vn, h.por), h.premios = IF(h.fecha = p_desde, t.pr, h.premios),
             h.util_dia = IF(h.fecha = p_desde, t.u, h.util_dia), h.cargos = IF(h.fecha = p_desde, 0, h.cargos),
             h.prestamos = IF(h.fecha = p_desde, t.pre, h.prestamos),
             h.ajustes = IF(h.fecha = p_desde, t.aj, h.ajustes), h.pagos = IF(h.fecha = p_desde, t.pa, h.pagos),
             h.cod_padre = IF(h.fecha = p_desde,
                              COALESCE(s.codigo_pad, IF(d.codigo_pad = '0001', '', d.codigo_pad), h.cod_padre),
                              h.cod_padre),
             h.pendiente = IF(h.fecha = p_desde, t.antes, h.pendiente + t.antes + t.dia - t.despues),
             h.saldo = IF(h.fecha = p_desde, t.antes + t.dia, h.saldo + t.antes + t.dia - t.despues)
       WHERE h.fecha = p_desde OR t.antes + t.dia <> t.despues;
    END;
    IF v_falla THEN
      ROLLBACK TO SAVEPOINT acc_lista;
    ELSE
      RELEASE SAVEPOINT acc_lista;
      SET p_hecho = 1;
    END IF;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE acc_abrir_dias()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_dia DATE;
  -- A code this pass sets aside from the day it opens was taken out by that day's postings
  -- (acc_recalc_uno logs the cause).
  -- The close runs it inside its transaction, so a failure rolls the acc_apertura row back with the rest.
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN DELETE FROM acc_apertura WHERE conexion = CONNECTION_ID(); RESIGNAL; END;
  SET v_dia = IFNULL((SELECT MAX(fecha) FROM acc_dias_abiertos) + INTERVAL 1 DAY, hoy());
  WHILE v_dia <= hoy() DO
    INSERT IGNORE INTO acc_dias_abiertos (fecha, abierto) VALUES (v_dia, b_reloj());
    CALL acc_postear_dia(v_dia);
    INSERT INTO acc_apertura (conexion, fecha) VALUES (CONNECTION_ID(), v_dia) ON DUPLICATE KEY UPDATE fecha = VALUES(fecha);
    CALL acc_recalc_aislado(v_dia, NULL);
    DELETE FROM acc_apertura WHERE conexion = CONNECTION_ID();
    SET v_dia = v_dia + INTERVAL 1 DAY;
  END WHILE;
END$$

DELIMITER ;
