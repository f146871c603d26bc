-- The closing of an other system's day, and its deletion. Lines (an agency's row, a sub-bank's own
-- imported row) and their postings belong to the bank whose closing made them (banca), and a bank's
-- closing or deletion replaces or removes the lines it and the banks below it own, never a line a bank
-- above made. A day a bank above has closed is closed for the banks below it (ots_cerrado_arriba): what
-- a bank and the banks below it owe for a day it closed moves only by what it or a bank above it does. The rolled-up rows are no bank's (banca ''): every closing and
-- every deletion derives them again from every line of the day below each sub-bank, whoever closed it,
-- and writes and posts again those that changed, so a day's rows and postings are those of one closing
-- of its lines whatever the order of the closings and deletions that made them.
--
--   his_sistemas_fin(day, system, summary, mode, user, bank, token) -> read as "baca"
--       rights 85 (mode 'A') and 88 (mode 'E'). A stored function: the session, identity and system
--       checked first, then the day's row of bloqueos taken (b_bloqueo: a closing that waited for another
--       is stopped by the snapshot check and run again by the console), every check comes before the
--       first write, a refusal is audited and answered '0', and an error part-way undoes the whole
--       statement; every code's 'acc:' row is taken before the first read of the accounts (ots_rehacer_dia).
--     'A' answers '1'. Refused: the session or the identity, an id that is no system offered to the
--       bank, a day that does not read or lies outside the user's window for charges
--       (b_usu_dia_cargo .. today), a day a bank above closed (named), no line pending in this session's batch for (system, day), a
--       pending line whose code does not lie strictly below the bank, or one whose code and day a bank
--       above closed since (named with that bank), a line the server refused in the batch that the
--       user did not agree to leave out, or a call of lines of the batch refused whole (fuera.sql). A
--       refusal drops the batch. Then:
--       0. each line the user agreed to leave out, and each line whose formulas divided by zero, audited,
--          one row a line under the closing's row (ots_fuera_cerrar: the lines left out as prepared
--          before the closing, his_sistemas_fuera_auditar), before any code's 'acc:' row is taken;
--          then every code's 'acc:' row taken, and a line whose posting would leave a code it posts to
--          (its own, or a sub-bank above whose rolled-up row takes its figures) no room for its fixed
--          charges and loans, or carry one of its balances from the day on out of range (ots_margen_lote,
--          by the margin rule acc_margen_desde, the later release day it posts again judged with it,
--          ots_margen_cambio; against the day without the rows the closing replaces, the lines in cod_2
--          order, each judged with the kept ones before it), or carry a sum of a rolled-up row above it out of an amount's range (ventas,
--          comision, premios, utilidad, utilidad_total: "La suma de las lineas de <code> queda fuera
--          del rango admitido"; so step 2 drops no row), set aside: not stored nor posted, audited ("<cod_2> | SIN MARGEN") and named in
--          @ots_sin_margen; its code's row of the day stays, and so does a dropped row (an agency's or a
--          sub-bank's own) whose removal would do the same;
--       1. the lines of (system, day) of the bank and of the banks below it give way to the batch, with
--          their postings and closings: a re-import replaces its lines, and a line it no longer has goes;
--          a sub-bank's own line takes the place of its rolled-up row; the lines of other banks stay;
--       2. the rows are brought to today's tree (owner, parent, level) and every sub-bank of the day
--          without an imported line of its own but with lines below it gets its rolled-up row ('R'),
--          deepest level first (ots_derivar_nivel): the sums of its direct agencies' rows and its child
--          sub-banks' rows; utilidad_total with its own valor_gan when it has parameters for the
--          system, else the sum of its children's (transparent); a stored row keeps the share it was
--          priced with unless the bank lies strictly above the sub-bank. A rolled-up row retains nothing (queda
--          0): a retention belongs to the line that carries it. An imported sub-bank row is kept as it
--          came, and what lies below it is not added to it. A sub-bank whose sums leave an amount's
--          range, and every one above it, gets no row (audited and named, @acc_fuera_codigos): the last
--          wall, which step 0 leaves nothing to reach. Only the
--          rolled-up rows that changed are written again (ots_derivados);
--       3. the postings of the lines the bank owns, on codes strictly below it, and of the rolled-up
--          rows written again that lie strictly below the system's owner (the owner's own and those
--          above it are kept for the reports and post nothing: the owner prices its system), are made
--          again: their 'acc:' rows taken in ascending order, their earlier postings of the day gone,
--          one various charge per code (cargos_varios for agencies, cargos_varios_rec for sub-banks)
--          under the system's concept, dated the day, by the bank ('' for a rolled-up row), of
--          utilidad_total + queda - released, its id kept in the row's id_cargo. released is, on the
--          code's release day (dia_queda 1..7: that weekday, 1 = Sunday; 8: the last day of the month),
--          the queda of the code's rows of the system after its last row that released up to this day
--          (recorded in the row's liberado); on any other day, or with dia_queda 0, nothing (liberado
--          NULL). Other banks' postings stay;
--       4. the bank's closing of (system, day) written with now, the user and the summary; the posted
--          codes' day rows recomputed;
--       5. each code's next row after the day that released posted again from its retained rows
--          (ots_liberar_despues).
--     Both modes, by a bank below the head office, are also refused when they would change the queda of
--       a code whose next release a bank above closed (named; ots_libera_arriba_texto).
--     'E' answers '3'. Refused ('0'): the session or the identity, a day outside the user's window for
--       charges, a day a bank above closed (named), no closing of (system, day) by the bank or a bank below it (a closing of a bank above
--       is named), or a row whose removal would leave a code no room for its fixed charges and loans or
--       carry one of its figures out of range (ots_margen_lote over no lines; its refusal, naming the code). It removes the lines, postings, unknown lines and closings of the bank and the banks
--       below it, derives the rolled-up rows again, and recomputes the accounts as in 'A'.
--
-- Internal: ots_cerrar(system, day, summary, user, bank) and ots_borrar(system, day, bank), the writes
-- (the demo's loader calls ots_cerrar as the administrator); ots_rehacer_dia(system, day, bank, user,
-- with batch) what both share, and ots_liberar_despues with ots_bloquear_liberacion the release days after it; ots_derivar_nivel and ots_derivados, the rolled-up rows; ots_liberado(system,
-- kind, code, day, day's queda) the queda released; ots_bloquear_codigos and ots_por_codigo, the codes a
-- closing touches; ots_cargo_toma, the postings a closing or deletion takes back; ots_cuentas_cambio(day,
-- system, ids), the accounts of a closing of many codes (what it took back in ots_delta, what it posted
-- above the ids); ots_margen_error(system, day, kind, code, utilidad_total, queda, locking), whether a
-- line's posting would leave its code no room for its fixed charges and loans, with ots_margen_cambio
-- (the change of the day and of the release day it posts again) and ots_columna_fuera, and ots_margen_lote(system,
-- day, bank, session, lines, locking), the lines set aside because their postings would leave a code they
-- post to (their own or a sub-bank's rolled-up row) no room (the closing's and the import preview's
-- question, his_sistemas_margen).
-- The roll-up of one level before ots_derivar_nivel derived every rolled-up row of the day.
DROP PROCEDURE IF EXISTS ots_sumar_nivel;
-- The bound of a release's reach before a release followed the code's last release (ots_liberado_desde).
DROP FUNCTION IF EXISTS ots_libera_hasta;
-- The codes near the range's edge or with a fixed charge or a loan, before the preview sent every line
-- and the closing's own criterion picked those it judges one by one.
DROP FUNCTION IF EXISTS ots_margen_alcanza;

DELIMITER $$

-- 1 when p_dia is a release day of dia_queda p_dq (1..7 a weekday, 1 = Sunday; 8 the last day of a month).
CREATE OR REPLACE FUNCTION ots_dia_libera(p_dia DATE, p_dq TINYINT) RETURNS TINYINT
  DETERMINISTIC NO SQL
  RETURN (p_dq BETWEEN 1 AND 7 AND DAYOFWEEK(p_dia) = p_dq) OR (p_dq = 8 AND p_dia = LAST_DAY(p_dia))$$

-- The queda a release on p_dia frees: that of the code's rows of the system after its last row before
-- p_dia that released (liberado not NULL), and before p_dia, plus p_queda, that of the day's own row
-- (given: a closing may post before it writes it). Each retention so goes with the first release after
-- it, whatever the order of the closings and deletions and whichever release weekday held then.
CREATE OR REPLACE FUNCTION ots_liberado_desde(p_sis INT UNSIGNED, p_clase CHAR(1), p_codigo VARCHAR(10), p_dia DATE,
                                              p_queda DECIMAL(14,2))
  RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_desde DATE;
  IF p_clase = 'A' THEN
    SET v_desde = (SELECT MAX(fecha) FROM historico_sistemas_age
                    WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < p_dia AND liberado IS NOT NULL);
    RETURN p_queda + IFNULL((SELECT SUM(queda) FROM historico_sistemas_age
                              WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < p_dia
                                AND fecha > IFNULL(v_desde, '1000-01-01')), 0);
  END IF;
  SET v_desde = (SELECT MAX(fecha) FROM historico_sistemas_rec
                  WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < p_dia AND liberado IS NOT NULL);
  RETURN p_queda + IFNULL((SELECT SUM(queda) FROM historico_sistemas_rec
                            WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < p_dia
                              AND fecha > IFNULL(v_desde, '1000-01-01')), 0);
END$$

-- The queda released on p_dia when it is the code's release day by its dia_queda of now (the closing
-- of that day decides, and its row records it in liberado), else 0.
CREATE OR REPLACE FUNCTION ots_liberado(p_sis INT UNSIGNED, p_clase CHAR(1), p_codigo VARCHAR(10), p_dia DATE,
                                        p_queda DECIMAL(14,2))
  RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_dq TINYINT;
  SET v_dq = IF(p_clase = 'A',
                (SELECT dia_queda FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_agencia = p_codigo),
                (SELECT dia_queda FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_agencia = p_codigo));
  IF v_dq IS NULL OR NOT ots_dia_libera(p_dia, v_dq) THEN
    RETURN 0;
  END IF;
  RETURN ots_liberado_desde(p_sis, p_clase, p_codigo, p_dia, p_queda);
END$$

-- The bank strictly above p_banca whose closing holds code p_codigo's next row after p_dia that released
-- (liberado not NULL), or NULL: a change of the code's queda on p_dia would post that release again.
CREATE OR REPLACE FUNCTION ots_libera_de(p_sis INT UNSIGNED, p_dia DATE, p_clase CHAR(1), p_codigo TEXT, p_banca TEXT)
  RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_duenio VARCHAR(10);
  IF p_clase = 'A' THEN
    SET v_duenio = (SELECT banca FROM historico_sistemas_age
                     WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha > p_dia AND liberado IS NOT NULL
                     ORDER BY fecha LIMIT 1);
  ELSE
    SET v_duenio = (SELECT banca FROM historico_sistemas_rec
                     WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha > p_dia AND liberado IS NOT NULL
                     ORDER BY fecha LIMIT 1);
  END IF;
  RETURN IF(acc_banca_superior(p_banca, v_duenio), v_duenio, NULL);
END$$

-- The refusal of a closing (p_lote 1, this session's batch) or a deletion (0) of (system, day) by the bank
-- that would change the queda of a code whose next release after the day a bank above it closed: that
-- release would be posted again, and what that bank closed moves only by it or a bank above it. '' when
-- none; else the first such line, its cod_2 and the bank named. The lines it compares: the batch's and
-- the bank's and its banks below's rows of the day that the closing or deletion replaces.
CREATE OR REPLACE FUNCTION ots_libera_arriba_texto(p_sesion BIGINT UNSIGNED, p_sis INT UNSIGNED, p_dia DATE,
                                                   p_banca TEXT, p_lote TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_cod2 VARCHAR(30);
  DECLARE v_arriba VARCHAR(10);
  DECLARE v_fecha DATE;
  IF IFNULL(p_banca, '0001') = '0001' THEN
    RETURN '';
  END IF;
  SELECT x.cod_2, ots_libera_de(p_sis, p_dia, x.clase, x.cod, p_banca) INTO v_cod2, v_arriba
    FROM (SELECT l.clase, l.cod_agencia AS cod, l.cod_2, l.queda AS nueva,
                 IFNULL(IF(l.clase = 'A',
                           (SELECT h.queda FROM historico_sistemas_age h WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                               AND h.cod_agencia = l.cod_agencia),
                           (SELECT h.queda FROM historico_sistemas_rec h WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                               AND h.cod_agencia = l.cod_agencia AND h.origen = 'I')), 0) AS vieja
            FROM sistemas_lote l
           WHERE p_lote AND l.sesion = p_sesion AND l.id_sistema = p_sis AND l.fecha = p_dia AND l.banca = p_banca
          UNION ALL
          SELECT 'A', h.cod_agencia, h.cod_2, 0, h.queda FROM historico_sistemas_age h
           WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.queda <> 0
             AND (h.banca = p_banca OR b_subarbol(h.banca, p_banca))
             AND NOT (p_lote AND EXISTS (SELECT 1 FROM sistemas_lote l WHERE l.sesion = p_sesion AND l.id_sistema = p_sis
                                            AND l.fecha = p_dia AND l.banca = p_banca AND l.clase = 'A'
                                            AND l.cod_agencia = h.cod_agencia))
          UNION ALL
          SELECT 'R', h.cod_agencia, h.cod_2, 0, h.queda FROM historico_sistemas_rec h
           WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'I' AND h.queda <> 0
             AND (h.banca = p_banca OR b_subarbol(h.banca, p_banca))
             AND NOT (p_lote AND EXISTS (SELECT 1 FROM sistemas_lote l WHERE l.sesion = p_sesion AND l.id_sistema = p_sis
                                            AND l.fecha = p_dia AND l.banca = p_banca AND l.clase = 'R'
                                            AND l.cod_agencia = h.cod_agencia))) x
   WHERE x.nueva <> x.vieja AND ots_libera_de(p_sis, p_dia, x.clase, x.cod, p_banca) IS NOT NULL
   ORDER BY x.cod_2 LIMIT 1;
  IF v_arriba IS NULL THEN
    RETURN '';
  END IF;
  RETURN LEFT(CONCAT(v_cod2, ': cambia lo retenido que libera un cierre de la banca ', v_arriba,
                     ' de un dia posterior: solo ella o una banca superior cambia ese dia'), 200);
END$$

-- 1 when a closing (p_lote 1) or a deletion (0) of (system, day) by the bank takes back the posting of
-- code p_codigo that bank p_cargo made: its own postings and those of the banks below it (a closing
-- replaces their lines of the day); a closing also those of the codes whose rows it now owns (a
-- sub-bank's line in place of its rolled-up row). A rolled-up row's posting is no bank's (p_cargo ''): it goes
-- only when the row is derived anew (ots_derivados) or a line of the bank takes its place.
CREATE OR REPLACE FUNCTION ots_cargo_toma(p_lote TINYINT, p_sis INT UNSIGNED, p_dia DATE, p_clase CHAR(1),
                                          p_codigo TEXT, p_cargo TEXT, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN p_cargo = p_banca
      OR (p_cargo <> '' AND (p_banca = '0001' OR b_subarbol(p_cargo, p_banca)))
      OR (p_lote AND IF(p_clase = 'A',
                        EXISTS (SELECT 1 FROM historico_sistemas_age h WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                                   AND h.cod_agencia = p_codigo AND h.banca = p_banca),
                        EXISTS (SELECT 1 FROM historico_sistemas_rec h WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                                   AND h.cod_agencia = p_codigo AND h.banca = p_banca)))$$

-- The codes whose accounts a closing (p_lote 1) or deletion (0) of (system, day) by the bank touches:
-- those of the rows it owns, those holding a posting of the day it takes back (ots_cargo_toma), and the
-- sub-banks whose rolled-up rows it derived anew or removed (ots_rollup), as a
-- JSON array in ascending order (their 'acc:' rows are held: the closing took every code's first). A head
-- bank's day of more than 100 agency rows answers NULL, every code of the day, without listing them.
CREATE OR REPLACE PROCEDURE ots_bloquear_codigos(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_banca TEXT,
                                                 IN p_lote TINYINT, OUT p_codigos LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  IF p_banca = '0001' AND (SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia) > 100 THEN
    SET p_codigos = NULL;
  ELSE
    SELECT IFNULL(JSON_ARRAYAGG(cod ORDER BY cod), '[]') INTO p_codigos
      FROM (SELECT cod_agencia AS cod FROM historico_sistemas_age
             WHERE id_sistema = p_sis AND fecha = p_dia AND banca = p_banca
            UNION SELECT cod_agencia FROM historico_sistemas_rec
             WHERE id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND cod_agencia <> p_banca
            UNION SELECT cod_agencia FROM cargos_varios
             WHERE tipo_car = p_sis AND fecha = p_dia AND ots_cargo_toma(p_lote, p_sis, p_dia, 'A', cod_agencia, banca, p_banca)
            UNION SELECT cod_agencia FROM cargos_varios_rec
             WHERE tipo_car = p_sis AND fecha = p_dia AND ots_cargo_toma(p_lote, p_sis, p_dia, 'R', cod_agencia, banca, p_banca)
            UNION SELECT cod_agencia FROM ots_rollup WHERE conexion = CONNECTION_ID() AND estado IN ('N', 'B')) c;
  END IF;
END$$

-- For each code of the JSON array, in its order: its day rows recomputed from p_dia (p_recalc 1; 0 does
-- nothing: the caller holds every code's 'acc:' row).
CREATE OR REPLACE PROCEDURE ots_por_codigo(IN p_codigos LONGTEXT, IN p_dia DATE, IN p_recalc TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_cod VARCHAR(10);
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE v_mal TINYINT;
  DECLARE cur CURSOR FOR
    SELECT j.codigo FROM JSON_TABLE(p_codigos, '$[*]' COLUMNS (
             n FOR ORDINALITY,
             codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
     ORDER BY j.n;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  OPEN cur;
  lee: LOOP
    FETCH cur INTO v_cod;
    IF v_fin THEN LEAVE lee; END IF;
    IF p_recalc THEN
      -- A code whose figures would leave the rows' range is set aside: every other code is posted.
      CALL acc_recalc_uno(v_cod, p_dia, v_mal);
    END IF;
  END LOOP;
  CLOSE cur;
END$$

-- The accounts of the codes whose postings of day p_dia of system p_sis a closing changed: by what
-- ots_delta holds for them (this connection's rows: what it took back, negative) and by the postings it
-- made (one a code, ids above p_id_age and p_id_rec). The day's row takes the change in varios (an
-- agency) or ajustes (a sub-bank), and its saldo and every later row's pendiente and saldo carry it, as
-- acc_recalc would recompute them. A code without its row of the day, one a close left out of range, or
-- one whose move would carry a figure out of the rows' range is recomputed whole (acc_recalc); the whole
-- network is, in one set-based pass, when more than 100 codes are such or the day was neither opened nor
-- closed (its rows come and go with their sources). The caller holds every code's 'acc:' row.
CREATE OR REPLACE PROCEDURE ots_cuentas_cambio(IN p_dia DATE, IN p_sis INT UNSIGNED, IN p_id_age BIGINT UNSIGNED,
                                               IN p_id_rec BIGINT UNSIGNED)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_mal TINYINT;
  DECLARE v_fuera TEXT;
  DECLARE v_hecho TINYINT DEFAULT 0;
  -- A first closing of the day (it took nothing back) whose codes are none left out of range by a close:
  -- each code's rows move by its new posting, read straight from the postings, the day's rows first.
  -- Each posted code must have its row of the day: one row moved per posting (a code without it, or
  -- posted twice, moves fewer), or the pass is undone. So is one whose figure would leave the rows'
  -- range; the way below then finds the code.
  IF NOT EXISTS (SELECT 1 FROM ots_delta WHERE conexion = CONNECTION_ID())
     AND (EXISTS (SELECT 1 FROM acc_dias_abiertos WHERE fecha = p_dia)
          OR EXISTS (SELECT 1 FROM cierre_dia WHERE fecha = p_dia))
     AND NOT EXISTS (SELECT 1 FROM acc_fuera_rango f STRAIGHT_JOIN cargos_varios c
                      WHERE c.cod_agencia = f.cod AND c.tipo_car = p_sis AND c.fecha = p_dia AND c.id > p_id_age
                        AND c.monto <> 0)
     AND NOT EXISTS (SELECT 1 FROM acc_fuera_rango f STRAIGHT_JOIN cargos_varios_rec c
                      WHERE c.cod_agencia = f.cod AND c.tipo_car = p_sis AND c.fecha = p_dia AND c.id > p_id_rec
                        AND c.monto <> 0) THEN
    SET v_hecho = 1;
    SAVEPOINT ots_cuentas;
    BEGIN
      DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET v_hecho = 0;
      UPDATE historico_pendiente h
        JOIN cargos_varios c ON c.id > p_id_age AND c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = h.cod_agencia
         SET h.varios = h.varios + c.monto, h.saldo = h.saldo + c.monto
       WHERE h.fecha = p_dia AND c.monto <> 0;
      IF ROW_COUNT() <> (SELECT COUNT(*) FROM cargos_varios
                          WHERE id > p_id_age AND tipo_car = p_sis AND fecha = p_dia AND monto <> 0) THEN
        SET v_hecho = 0;
      END IF;
      IF v_hecho THEN
        UPDATE historico_pendiente_rec h
          JOIN cargos_varios_rec c ON c.id > p_id_rec AND c.tipo_car = p_sis AND c.fecha = p_dia
                                  AND c.cod_agencia = h.cod_agencia
           SET h.ajustes = h.ajustes + c.monto, h.saldo = h.saldo + c.monto
         WHERE h.fecha = p_dia AND c.monto <> 0;
        IF ROW_COUNT() <> (SELECT COUNT(*) FROM cargos_varios_rec
                            WHERE id > p_id_rec AND tipo_car = p_sis AND fecha = p_dia AND monto <> 0) THEN
          SET v_hecho = 0;
        END IF;
      END IF;
      IF v_hecho THEN
        UPDATE historico_pendiente h
          JOIN cargos_varios c ON c.id > p_id_age AND c.tipo_car = p_sis AND c.fecha = p_dia
                              AND c.cod_agencia = h.cod_agencia
           SET h.saldo = h.saldo + c.monto, h.pendiente = h.pendiente + c.monto
         WHERE h.fecha > p_dia AND c.monto <> 0;
        UPDATE historico_pendiente_rec h
          JOIN cargos_varios_rec c ON c.id > p_id_rec AND c.tipo_car = p_sis AND c.fecha = p_dia
                                  AND c.cod_agencia = h.cod_agencia
           SET h.saldo = h.saldo + c.monto, h.pendiente = h.pendiente + c.monto
         WHERE h.fecha > p_dia AND c.monto <> 0;
      END IF;
    END;
    IF v_hecho THEN
      RELEASE SAVEPOINT ots_cuentas;
    ELSE
      ROLLBACK TO SAVEPOINT ots_cuentas;
    END IF;
  END IF;
  IF NOT v_hecho THEN
    -- Each code's change: what was taken back and what was posted.
    INSERT INTO ots_delta (conexion, clase, cod, delta)
    SELECT CONNECTION_ID(), 'A', c.cod_agencia, c.monto FROM cargos_varios c
     WHERE c.id > p_id_age AND c.tipo_car = p_sis AND c.fecha = p_dia
    ON DUPLICATE KEY UPDATE delta = delta + VALUES(delta);
    INSERT INTO ots_delta (conexion, clase, cod, delta)
    SELECT CONNECTION_ID(), 'R', c.cod_agencia, c.monto FROM cargos_varios_rec c
     WHERE c.id > p_id_rec AND c.tipo_car = p_sis AND c.fecha = p_dia
    ON DUPLICATE KEY UPDATE delta = delta + VALUES(delta);
    -- The codes that cannot just move (delta NULL): no row of the day, left out of range by a close, or
    -- one whose move would carry a figure out of the rows' range (set aside by acc_recalc_uno below).
    -- Each code's rows from the day on are read once: the first of them must be the day's, and none may
    -- leave the range (two probes of the same rows, a day of 50,000 codes, cost a third of this pass).
    UPDATE ots_delta d
       SET d.delta = IF(d.delta <> 0 AND (EXISTS (SELECT 1 FROM acc_fuera_rango f WHERE f.cod = d.cod)
                        OR NOT IF(d.clase = 'A',
                                  IFNULL((SELECT MIN(h.fecha) = p_dia
                                                 AND MAX(GREATEST(ABS(h.saldo + d.delta), ABS(h.varios + d.delta)))
                                                     <= 999999999999.99
                                            FROM historico_pendiente h
                                           WHERE h.cod_agencia = d.cod AND h.fecha >= p_dia), 0),
                                  IFNULL((SELECT MIN(h.fecha) = p_dia
                                                 AND MAX(GREATEST(ABS(h.saldo + d.delta), ABS(h.ajustes + d.delta)))
                                                     <= 999999999999.99
                                            FROM historico_pendiente_rec h
                                           WHERE h.cod_agencia = d.cod AND h.fecha >= p_dia), 0))), NULL, d.delta)
     WHERE d.conexion = CONNECTION_ID();
    IF (NOT EXISTS (SELECT 1 FROM acc_dias_abiertos WHERE fecha = p_dia)
        AND NOT EXISTS (SELECT 1 FROM cierre_dia WHERE fecha = p_dia))
       OR (SELECT COUNT(*) FROM ots_delta WHERE conexion = CONNECTION_ID() AND delta IS NULL) > 100 THEN
      CALL acc_recalc_todos(p_dia, NULL, v_fuera);
    ELSE
      FOR x IN (SELECT cod FROM ots_delta WHERE conexion = CONNECTION_ID() AND delta IS NULL ORDER BY cod) DO
        CALL acc_recalc_uno(x.cod, p_dia, v_mal);
      END FOR;
      UPDATE historico_pendiente h
        JOIN ots_delta d ON d.conexion = CONNECTION_ID() AND d.clase = 'A' AND d.cod = h.cod_agencia
         SET h.varios = h.varios + IF(h.fecha = p_dia, d.delta, 0), h.saldo = h.saldo + d.delta,
             h.pendiente = h.pendiente + IF(h.fecha > p_dia, d.delta, 0)
       WHERE h.fecha >= p_dia AND d.delta <> 0;
      UPDATE historico_pendiente_rec h
        JOIN ots_delta d ON d.conexion = CONNECTION_ID() AND d.clase = 'R' AND d.cod = h.cod_agencia
         SET h.ajustes = h.ajustes + IF(h.fecha = p_dia, d.delta, 0), h.saldo = h.saldo + d.delta,
             h.pendiente = h.pendiente + IF(h.fecha > p_dia, d.delta, 0)
       WHERE h.fecha >= p_dia AND d.delta <> 0;
    END IF;
  END IF;
  DELETE FROM ots_delta WHERE conexion = CONNECTION_ID();
END$$

-- One level of the rolled-up rows (ots_rehacer_dia, step 2), into ots_rollup: every sub-bank of level
-- p_niv without an imported row of its own, from every line below it whoever closed it: its direct
-- agencies' rows (their sums, ots_sumas_banca), its child sub-banks' imported rows, and the rows of the
-- level below just derived (the sub-tree of an imported row is in that row, never added again). Its
-- utilidad_total by its own valor_gan when it has parameters for the system, else its children's. A
-- closed day keeps its prices: a stored row's price (gan_cierre) stays unless the closing bank
-- (@ots_precio_banca, set by ots_rehacer_dia) lies strictly above the sub-bank, the banks that may
-- change its parameters. A row whose sums leave an amount's range, or sums a child's that did, is
-- marked: it gets no row.
CREATE OR REPLACE PROCEDURE ots_derivar_nivel(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_niv INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO ots_rollup (conexion, cod_agencia, cod_padre, niv_ban, ventas, comision, premios, utilidad,
                          utilidad_total, error_formula, fuera, gan)
  SELECT CONNECTION_ID(), g.padre, g.cod_padre, p_niv, g.ventas, g.comision, g.premios, g.utilidad,
         IF(g.gan IS NULL, g.suma_total, g.utilidad - ROUND(g.utilidad * g.gan / 100, 2)), g.error_formula, g.fuera,
         IFNULL(g.gan, -1)
    FROM (
  SELECT k.padre, IF(d.codigo_pad = '0001', '', d.codigo_pad) AS cod_padre, SUM(k.ventas) AS ventas,
         SUM(k.comision) AS comision, SUM(k.premios) AS premios, SUM(k.utilidad) AS utilidad,
         SUM(k.utilidad_total) AS suma_total,
         -- The price: the one the stored row was priced with, unless the bank that closes may change
         -- this sub-bank's parameters (a bank strictly above it); otherwise its parameters of now (NULL:
         -- it has none, its children's figures are summed).
         -- The price kept for the row (ots_precio) stands in when the row went with a deletion.
         IF(COALESCE(MAX(o.gan_cierre), MAX(g0.gan)) IS NOT NULL
              AND NOT (IFNULL(@ots_precio_banca, '0001') = '0001' OR acc_banca_superior(k.padre, @ots_precio_banca)),
            NULLIF(COALESCE(MAX(o.gan_cierre), MAX(g0.gan)), -1),
            IF(MAX(p.ide_sistema) IS NULL, NULL, MAX(p.valor_gan))) AS gan,
         MAX(k.error_formula) AS error_formula, MAX(k.fuera) AS fuera
    FROM (SELECT cod_banca AS padre, ventas, comision, premios, utilidad, utilidad_total, error_formula, 0 AS fuera
            FROM ots_sumas_banca WHERE conexion = CONNECTION_ID()
          UNION ALL
          SELECT cod_padre, ventas, comision, premios, utilidad, utilidad_total, error_formula, 0
            FROM historico_sistemas_rec
           WHERE id_sistema = p_sis AND fecha = p_dia AND origen = 'I' AND cod_padre <> ''
          UNION ALL
          SELECT cod_padre, ventas, comision, premios, utilidad, utilidad_total, error_formula, fuera
            FROM ots_rollup WHERE conexion = CONNECTION_ID() AND niv_ban = p_niv + 1 AND cod_padre <> '') k
    JOIN datos_banca d ON d.codigo_ban = k.padre AND d.codigo_ban <> '0001'
    -- The sub-banks of this level (b_niv_rec's depth), joined rather than asked row by row.
    JOIN (SELECT codigo FROM arbol_rec GROUP BY codigo HAVING MAX(dist) + 1 = p_niv) nv ON nv.codigo = k.padre
    LEFT JOIN porcentaje_sistemas_rec p ON p.ide_sistema = p_sis AND p.cod_agencia = k.padre
    LEFT JOIN historico_sistemas_rec o ON o.id_sistema = p_sis AND o.fecha = p_dia AND o.cod_agencia = k.padre
                                      AND o.origen = 'R'
    LEFT JOIN ots_precio g0 ON g0.id_sistema = p_sis AND g0.fecha = p_dia AND g0.cod_agencia = k.padre
   WHERE NOT EXISTS (SELECT 1 FROM historico_sistemas_rec x
                      WHERE x.id_sistema = p_sis AND x.fecha = p_dia AND x.cod_agencia = k.padre AND x.origen = 'I')
   GROUP BY k.padre, d.codigo_pad) g;
  -- propio before fuera: it reads the row's fuera as its children left it.
  UPDATE ots_rollup
     SET propio = NOT fuera AND GREATEST(ABS(ventas), ABS(comision), ABS(premios), ABS(utilidad), ABS(utilidad_total))
                                > 999999999999.99,
         fuera = fuera OR GREATEST(ABS(ventas), ABS(comision), ABS(premios), ABS(utilidad), ABS(utilidad_total))
                          > 999999999999.99
   WHERE conexion = CONNECTION_ID() AND niv_ban = p_niv;
END$$

-- The rolled-up rows derived (ots_rollup) against the stored ones of (system, day): each derived row
-- that lies strictly below the system's owner (p_duenio) calls for a posting of its utilidad_total less
-- the queda released on its release day; one whose row and posting are as stored stays ('S'); a stored
-- row no longer derived goes ('B'), and a derived one that is new or changed is written again ('N');
-- its posting follows in step 3; a new one the day lacked whose posting the margin rule refuses is kept
-- out ('K': no row, no posting). A row that is no bank's is written with banca '' and so is its
-- posting: no closing or deletion takes it back as a bank's own, and a stored row or posting of a
-- bank's (as closings made them before) is written again. A sub-bank set aside (its sums leave an
-- amount's range) is audited and named to the user, with the ones above it that so get no row, when it
-- lies in the bank's tree or above the bank.
CREATE OR REPLACE PROCEDURE ots_derivados(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_banca TEXT, IN p_usuario TEXT,
                                          IN p_duenio VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_arriba TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_err VARCHAR(200);
  UPDATE ots_rollup r
    LEFT JOIN porcentaje_sistemas_rec p ON p.ide_sistema = p_sis AND p.cod_agencia = r.cod_agencia
     SET r.posteable = r.cod_agencia <> p_duenio
                       AND (p_duenio = '0001'
                            OR EXISTS (SELECT 1 FROM arbol_rec t WHERE t.codigo = r.cod_agencia AND t.ancestro = p_duenio)),
         r.monto = r.utilidad_total
                   - IF((p.dia_queda BETWEEN 1 AND 7 AND DAYOFWEEK(p_dia) = p.dia_queda)
                        OR (p.dia_queda = 8 AND p_dia = LAST_DAY(p_dia)),
                        ots_liberado(p_sis, 'R', r.cod_agencia, p_dia, 0), 0)
   WHERE r.conexion = CONNECTION_ID() AND NOT r.fuera;
  UPDATE ots_rollup r
    JOIN historico_sistemas_rec h ON h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = r.cod_agencia
                                 AND h.origen = 'R'
    LEFT JOIN cargos_varios_rec c ON c.id = h.id_cargo
     SET r.id_viejo = h.id_cargo,
         r.estado = IF(r.fuera, 'B',
                       IF(h.cod_padre = r.cod_padre AND h.niv_ban = r.niv_ban AND h.cod_2 = '' AND h.ventas = r.ventas
                          AND h.comision = r.comision AND h.premios = r.premios AND h.utilidad = r.utilidad
                          AND h.utilidad_total = r.utilidad_total AND h.queda = 0
                          AND h.error_formula = r.error_formula AND h.banca = '' AND h.gan_cierre <=> r.gan
                          AND IF(r.posteable,
                                 c.id IS NOT NULL AND c.banca = '' AND c.cod_agencia = r.cod_agencia
                                 AND c.tipo_car = p_sis AND c.fecha = p_dia AND c.monto = r.monto,
                                 h.id_cargo IS NULL),
                          'S', 'N'))
   WHERE r.conexion = CONNECTION_ID();
  UPDATE ots_rollup SET estado = 'F' WHERE conexion = CONNECTION_ID() AND fuera AND estado = 'N';
  -- A rolled-up row the day lacks (written before the roll-up kept every row, or taken by hand) that the
  -- closing would create is judged as every row it changes: when its posting would leave the code
  -- without room or out of range (ots_margen_cambio), the row stays as it was, with no row and no
  -- posting ('K'), audited and named like a line set aside.
  FOR n IN (SELECT r.cod_agencia AS codigo, r.monto FROM ots_rollup r
             WHERE r.conexion = CONNECTION_ID() AND r.estado = 'N' AND r.posteable
               AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec h
                                WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = r.cod_agencia
                                  AND h.origen = 'R')
             ORDER BY r.cod_agencia) DO
    SET v_err = ots_margen_cambio(p_sis, p_dia, 'R', n.codigo,
                                  n.monto - IFNULL((SELECT SUM(c.monto) FROM cargos_varios_rec c
                                                     WHERE c.tipo_car = p_sis AND c.fecha = p_dia
                                                       AND c.cod_agencia = n.codigo), 0),
                                  1, 0, 1);
    IF v_err <> '' THEN
      UPDATE ots_rollup SET estado = 'K' WHERE conexion = CONNECTION_ID() AND cod_agencia = n.codigo;
      CALL b_auditar('', p_banca, p_usuario,
                     LEFT(CONCAT('his_sistemas_fin ', p_sis, ' ', p_dia, ' ', n.codigo, ' | SIN MARGEN: ', v_err), 1000));
      SET @ots_sin_margen = LEFT(CONCAT_WS(', ', NULLIF(@ots_sin_margen, ''), n.codigo), 1000);
    END IF;
  END FOR;
  INSERT INTO ots_rollup (conexion, cod_agencia, id_viejo, estado)
  SELECT CONNECTION_ID(), h.cod_agencia, h.id_cargo, 'B' FROM historico_sistemas_rec h
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'R'
     AND NOT EXISTS (SELECT 1 FROM ots_rollup r WHERE r.conexion = CONNECTION_ID() AND r.cod_agencia = h.cod_agencia);
  FOR n IN (SELECT r.cod_agencia AS codigo FROM ots_rollup r
             WHERE r.conexion = CONNECTION_ID() AND r.propio
               AND (p_banca = '0001' OR r.cod_agencia = p_banca
                    OR EXISTS (SELECT 1 FROM arbol_rec t WHERE t.codigo = r.cod_agencia AND t.ancestro = p_banca)
                    OR EXISTS (SELECT 1 FROM arbol_rec t WHERE t.codigo = p_banca AND t.ancestro = r.cod_agencia))
             ORDER BY r.cod_agencia) DO
    SET v_arriba = IFNULL((SELECT GROUP_CONCAT(ancestro ORDER BY dist) FROM arbol_rec
                            WHERE codigo = n.codigo AND ancestro NOT IN ('0001', n.codigo)), '');
    CALL b_auditar('', p_banca, p_usuario,
                   LEFT(CONCAT('his_sistemas_fin ', p_sis, ' ', p_dia, ' ', n.codigo,
                               ' | FUERA DE RANGO: la suma de sus lineas; sin fila de ', n.codigo,
                               IF(v_arriba = '', '', CONCAT(',', v_arriba))), 1000));
    SET @acc_fuera_codigos = LEFT(CONCAT_WS(', ', NULLIF(@acc_fuera_codigos, ''), n.codigo), 1000);
  END FOR;
  DELETE h FROM historico_sistemas_rec h
    JOIN ots_rollup r ON r.conexion = CONNECTION_ID() AND r.cod_agencia = h.cod_agencia AND r.estado IN ('N', 'B')
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'R';
  INSERT INTO historico_sistemas_rec (id_sistema, fecha, cod_agencia, cod_padre, niv_ban, cod_2, ventas, comision,
                                      premios, utilidad, utilidad_total, queda, error_formula, origen, banca,
                                      gan_cierre)
  SELECT p_sis, p_dia, cod_agencia, cod_padre, niv_ban, '', ventas, comision, premios, utilidad, utilidad_total, 0,
         error_formula, 'R', '', gan
    FROM ots_rollup WHERE conexion = CONNECTION_ID() AND estado = 'N'
   ORDER BY cod_agencia;
  -- Each derived row's price kept beyond the row: a deletion that removes the row leaves it, and only a
  -- closing of a bank strictly above the sub-bank (ots_derivar_nivel) prices the day anew.
  INSERT INTO ots_precio (id_sistema, fecha, cod_agencia, gan)
  SELECT p_sis, p_dia, cod_agencia, IFNULL(gan, -1)
    FROM ots_rollup WHERE conexion = CONNECTION_ID() AND estado IN ('N', 'S')
   ORDER BY cod_agencia
  ON DUPLICATE KEY UPDATE gan = VALUES(gan);
END$$

-- The postings of the agency lines of this session's batch of (system, day) by the bank: one a line, dated
-- the day, by the bank, under the system's concept, of utilidad_total + queda - the queda released (looked
-- for only on the code's release day: ots_dia_libera, written out), in the order of the lines' cod_2
-- (the batch's own order: no sort). p_libera 0 when no agency of the system has p_dia for its release
-- day (ots_libera_hoy): no line then releases, and no line's parameters are read.
CREATE OR REPLACE PROCEDURE ots_postear_lote(IN p_sesion BIGINT UNSIGNED, IN p_sis INT UNSIGNED, IN p_dia DATE,
                                             IN p_banca TEXT, IN p_usuario TEXT, IN p_ahora DATETIME,
                                             IN p_desc VARCHAR(200), IN p_libera TINYINT)
  MODIFIES SQL DATA
  INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
  SELECT l.cod_agencia, p_dia, p_ahora, p_banca, p_usuario, p_sis,
         l.utilidad_total + l.queda
           - IF((p.dia_queda BETWEEN 1 AND 7 AND DAYOFWEEK(p_dia) = p.dia_queda)
                OR (p.dia_queda = 8 AND p_dia = LAST_DAY(p_dia)),
                ots_liberado(p_sis, 'A', l.cod_agencia, p_dia, l.queda), 0), p_desc
    FROM sistemas_lote l
    LEFT JOIN porcentaje_sistemas_age p ON p_libera AND p.ide_sistema = p_sis AND p.cod_agencia = l.cod_agencia
   WHERE l.sesion = p_sesion AND l.id_sistema = p_sis AND l.fecha = p_dia AND l.banca = p_banca AND l.clase = 'A'
   ORDER BY l.cod_2$$

-- 1 when an agency (p_clase 'A') or a sub-bank ('R') of the system has p_dia for its release day by its
-- dia_queda of now (ots_dia_libera), else 0: one read for all, so that a day no code releases on reads
-- no code's parameters for it.
CREATE OR REPLACE FUNCTION ots_libera_hoy(p_sis INT UNSIGNED, p_clase CHAR(1), p_dia DATE) RETURNS TINYINT
  READS SQL DATA
  RETURN IF(p_clase = 'A',
            EXISTS (SELECT 1 FROM porcentaje_sistemas_age
                     WHERE ide_sistema = p_sis AND (dia_queda = DAYOFWEEK(p_dia) OR (dia_queda = 8 AND p_dia = LAST_DAY(p_dia)))),
            EXISTS (SELECT 1 FROM porcentaje_sistemas_rec
                     WHERE ide_sistema = p_sis AND (dia_queda = DAYOFWEEK(p_dia) OR (dia_queda = 8 AND p_dia = LAST_DAY(p_dia)))))$$

-- The days after p_dia holding a row whose posting released (the next release of a code whose rows of
-- p_dia change is one of them): their rows of bloqueos taken in date order, after p_dia's and before
-- any code's 'acc:' row, so that a closing of an earlier day and one of its release day run one after
-- the other.
CREATE OR REPLACE PROCEDURE ots_bloquear_liberacion(IN p_sis INT UNSIGNED, IN p_dia DATE)
  MODIFIES SQL DATA
BEGIN
  FOR x IN (SELECT fecha FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha > p_dia AND liberado IS NOT NULL
            UNION
            SELECT fecha FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha > p_dia AND liberado IS NOT NULL
             ORDER BY fecha) DO
    CALL ots_bloquear_dia(p_sis, x.fecha);
  END FOR;
END$$

-- Whether a closing's line of (system, day) for the code of kind p_clase, whose figures are p_total
-- (utilidad_total) and p_queda, would leave that code (with or without fixed charges and loans) no room
-- for its fixed charges and loans or carry one of its figures out of range: what its posting moves the balance by (utilidad_total + queda - what
-- the day releases, less what the code's postings of the system and day hold now, which the posting
-- replaces), judged with the release day it posts again (ots_margen_cambio). '' or the refusal. The
-- closing asks it holding every code's 'acc:' row, its reads locking ones (p_bloquear 1); the import's
-- preview asks it before anything is sent, with plain reads that lock nothing (0).
CREATE OR REPLACE FUNCTION ots_margen_error(p_sis INT UNSIGNED, p_dia DATE, p_clase CHAR(1), p_codigo VARCHAR(10),
                                            p_total DECIMAL(14,2), p_queda DECIMAL(14,2), p_bloquear TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_cambio DECIMAL(30,2);
  SET v_cambio = IFNULL(p_total, 0) + IFNULL(p_queda, 0) - ots_liberado(p_sis, p_clase, p_codigo, p_dia, IFNULL(p_queda, 0))
               - IFNULL(IF(p_clase = 'A',
                           (SELECT SUM(c.monto) FROM cargos_varios c
                             WHERE c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = p_codigo),
                           (SELECT SUM(c.monto) FROM cargos_varios_rec c
                             WHERE c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = p_codigo)), 0);
  RETURN ots_margen_cambio(p_sis, p_dia, p_clase, p_codigo, v_cambio, 1, IFNULL(p_queda, 0), p_bloquear);
END$$

-- Whether a closing or deletion that moves the code's postings of the system on p_dia by p_cambio, and
-- leaves its row of the day with queda p_queda (p_existe 1) or without a row (0), keeps the code within
-- the margin rule. The code's next row after the day that released is posted again (ots_liberar_despues)
-- by what its release then frees: the balances from the day to that release day move by p_cambio, and
-- from it on by p_cambio and that change, each stretch judged by its own amount (acc_margen_tramo); the
-- day rows' figure the postings add to (varios, ajustes) of each of the two days moves by its day's
-- change and must stay within the range too. '' or the refusal: a rise the room refuses, of a code with
-- a fixed charge or a loan, by acc_margen_texto; anything else, by acc_rango_texto.
CREATE OR REPLACE FUNCTION ots_margen_cambio(p_sis INT UNSIGNED, p_dia DATE, p_clase CHAR(1), p_codigo VARCHAR(10),
                                             p_cambio DECIMAL(30,2), p_existe TINYINT, p_queda DECIMAL(14,2),
                                             p_bloquear TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_tope DECIMAL(14,2) DEFAULT 999999999999.99;
  DECLARE v_libera DATE;
  DECLARE v_desde DATE;
  DECLARE v_bruto, v_antes, v_queda, v_libre, v_cambio2 DECIMAL(30,2) DEFAULT 0;
  DECLARE v_dq TINYINT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  IF p_clase = 'A' THEN
    SELECT h.fecha, h.utilidad_total + h.queda, h.queda, c.monto INTO v_libera, v_bruto, v_queda, v_antes
      FROM historico_sistemas_age h JOIN cargos_varios c ON c.id = h.id_cargo
     WHERE h.cod_agencia = p_codigo AND h.id_sistema = p_sis AND h.fecha > p_dia AND h.liberado IS NOT NULL
     ORDER BY h.fecha LIMIT 1;
    SET v_dq = (SELECT dia_queda FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_agencia = p_codigo);
  ELSE
    SELECT h.fecha, h.utilidad_total + h.queda, h.queda, c.monto INTO v_libera, v_bruto, v_queda, v_antes
      FROM historico_sistemas_rec h JOIN cargos_varios_rec c ON c.id = h.id_cargo
     WHERE h.cod_agencia = p_codigo AND h.id_sistema = p_sis AND h.fecha > p_dia AND h.liberado IS NOT NULL
     ORDER BY h.fecha LIMIT 1;
    SET v_dq = (SELECT dia_queda FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_agencia = p_codigo);
  END IF;
  IF v_libera IS NOT NULL THEN
    -- What that release frees once the day changed: the queda of the rows after the release before it
    -- (the day's row itself, when it now releases), the day's row counted with its new queda.
    IF p_existe AND ots_dia_libera(p_dia, IFNULL(v_dq, 0)) THEN
      SET v_desde = p_dia;
    ELSEIF p_clase = 'A' THEN
      SET v_desde = (SELECT MAX(fecha) FROM historico_sistemas_age
                      WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < p_dia AND liberado IS NOT NULL);
    ELSE
      SET v_desde = (SELECT MAX(fecha) FROM historico_sistemas_rec
                      WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < p_dia AND liberado IS NOT NULL);
    END IF;
    SET v_libre = v_queda + IF(p_existe AND v_desde IS NULL OR p_existe AND v_desde < p_dia, p_queda, 0)
                + IFNULL(IF(p_clase = 'A',
                            (SELECT SUM(queda) FROM historico_sistemas_age
                              WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < v_libera
                                AND fecha > IFNULL(v_desde, '1000-01-01') AND fecha <> p_dia),
                            (SELECT SUM(queda) FROM historico_sistemas_rec
                              WHERE cod_agencia = p_codigo AND id_sistema = p_sis AND fecha < v_libera
                                AND fecha > IFNULL(v_desde, '1000-01-01') AND fecha <> p_dia)), 0);
    SET v_cambio2 = v_bruto - v_libre - v_antes;
  END IF;
  IF v_cambio2 = 0 THEN
    SET v_libera = NULL;
  END IF;
  -- The figure of each of the two days the postings add to.
  IF (p_cambio <> 0 AND ots_columna_fuera(p_clase, p_codigo, p_dia, p_cambio))
     OR (v_libera IS NOT NULL AND ots_columna_fuera(p_clase, p_codigo, v_libera, v_cambio2)) THEN
    RETURN acc_rango_texto(p_codigo);
  END IF;
  IF p_cambio <> 0 THEN
    SET v_err = acc_margen_tramo(p_codigo, p_dia, v_libera, p_cambio, 0,
                                 IF(p_cambio > 0 AND v_libera IS NULL AND acc_margen_cuida(p_codigo),
                                    acc_margen_texto(p_codigo), acc_rango_texto(p_codigo)),
                                 p_bloquear);
  END IF;
  IF v_err = '' AND v_libera IS NOT NULL AND p_cambio + v_cambio2 <> 0 THEN
    SET v_err = acc_margen_tramo(p_codigo, v_libera, NULL, p_cambio + v_cambio2, 0,
                                 IF(p_cambio + v_cambio2 > 0 AND acc_margen_cuida(p_codigo),
                                    acc_margen_texto(p_codigo), acc_rango_texto(p_codigo)),
                                 p_bloquear);
  END IF;
  RETURN v_err;
END$$

-- 1 when a posting of p_monto on day p_dia would carry the figure of the code's row of that day that the
-- other systems' postings add to (varios for an agency, ajustes for a sub-bank) out of the range.
CREATE OR REPLACE FUNCTION ots_columna_fuera(p_clase CHAR(1), p_codigo VARCHAR(10), p_dia DATE, p_monto DECIMAL(30,2))
  RETURNS TINYINT
  READS SQL DATA
  RETURN ABS(IFNULL(IF(p_clase = 'A',
                       (SELECT varios FROM historico_pendiente WHERE cod_agencia = p_codigo AND fecha = p_dia),
                       (SELECT ajustes FROM historico_pendiente_rec WHERE cod_agencia = p_codigo AND fecha = p_dia)), 0)
             + p_monto) > 999999999999.99$$

-- The code above a line's code of kind p_clase: an agency's sub-bank, a sub-bank's parent ('0001' at the
-- top), or NULL.
CREATE OR REPLACE FUNCTION ots_padre(p_clase CHAR(1), p_codigo TEXT)
  RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN IF(p_clase = 'A', (SELECT a.codigo_ban FROM agencias_banca a WHERE a.codigo_age = p_codigo),
            (SELECT d.codigo_pad FROM datos_banca d WHERE d.codigo_ban = p_codigo))$$

-- A sub-bank's rolled-up row of (system, day) as the day holds it now: [ventas, comision, premios,
-- utilidad, utilidad_total, stored]. Its stored rolled-up row when it has one (stored 1); else the sums of
-- what lies below it, as the roll-up would add them (stored 0): the agency rows and the imported
-- sub-bank rows of its sub-tree, none below an imported row (that row holds them), utilidad_total summed
-- as a transparent row's (the caller prices it). All 0 when nothing lies below it.
CREATE OR REPLACE FUNCTION ots_rollup_figuras(p_sis INT UNSIGNED, p_dia DATE, p_codigo VARCHAR(10))
  RETURNS LONGTEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_r LONGTEXT;
  SELECT JSON_ARRAY(h.ventas, h.comision, h.premios, h.utilidad, h.utilidad_total, 1) INTO v_r
    FROM historico_sistemas_rec h
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = p_codigo AND h.origen = 'R';
  IF v_r IS NOT NULL THEN
    RETURN v_r;
  END IF;
  SELECT JSON_ARRAY(IFNULL(SUM(x.ventas), 0), IFNULL(SUM(x.comision), 0), IFNULL(SUM(x.premios), 0),
                    IFNULL(SUM(x.utilidad), 0), IFNULL(SUM(x.utilidad_total), 0), 0) INTO v_r
    FROM (SELECT h.ventas, h.comision, h.premios, h.utilidad, h.utilidad_total
            FROM historico_sistemas_age h JOIN arbol_rec t ON t.codigo = h.cod_banca AND t.ancestro = p_codigo
           WHERE h.id_sistema = p_sis AND h.fecha = p_dia
             AND NOT EXISTS (SELECT 1 FROM arbol_rec t2 JOIN historico_sistemas_rec i
                                ON i.id_sistema = p_sis AND i.fecha = p_dia AND i.cod_agencia = t2.ancestro AND i.origen = 'I'
                              WHERE t2.codigo = h.cod_banca AND t2.dist < t.dist)
          UNION ALL
          SELECT h.ventas, h.comision, h.premios, h.utilidad, h.utilidad_total
            FROM historico_sistemas_rec h JOIN arbol_rec t ON t.codigo = h.cod_agencia AND t.ancestro = p_codigo
           WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'I' AND t.dist > 0
             AND NOT EXISTS (SELECT 1 FROM arbol_rec t2 JOIN historico_sistemas_rec i
                                ON i.id_sistema = p_sis AND i.fecha = p_dia AND i.cod_agencia = t2.ancestro AND i.origen = 'I'
                              WHERE t2.codigo = h.cod_agencia AND t2.dist > 0 AND t2.dist < t.dist)) x;
  RETURN v_r;
END$$

-- The refusal of a line whose figures would carry a sum of sub-bank p_codigo's rolled-up row out of the
-- range of an amount.
CREATE OR REPLACE FUNCTION ots_suma_texto(p_codigo TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN LEFT(CONCAT('La suma de las lineas de ', p_codigo, ' queda fuera del rango admitido'), 200)$$

-- The lines of a closing of (system, day) by bank p_banca that it sets aside because their postings would
-- leave a code without room for its fixed charges and loans: the line's own code (ots_margen_error), and
-- each sub-bank above it whose rolled-up row takes the line's figures and posts (up to the first with an
-- imported row of its own, strictly below the system's owner), by what the line moves that row's
-- utilidad_total as ots_derivar_nivel derives it (its own price, or its children's sum). The lines: a JSON
-- array p_lineas of [key, cod_2, kind, code, utilidad, utilidad_total, queda, dropped] (the preview's;
-- dropped 1 for a row of the day the batch takes away, of no figures), or, when it is NULL, the batch of
-- session p_sesion (key cod_2) and the rows it drops; taken in the order the closing posts them (cod_2).
-- Every code a line reaches is judged for its range and room, with or without a fixed charge or a loan,
-- on either side: the line's own (ots_margen_error, or ots_margen_cambio for a dropped row) and each
-- sub-bank above it (ots_margen_cambio: each balance from the day on, the day's figure the postings add
-- to, the release day after it, the room). Only a line that could carry one out is asked one by one: a
-- line of a code with an active fixed charge or a loan or near the range's edge, and one below a
-- sub-bank the lines might carry out or leave short (v_justos, by a bound of what they move its row by,
-- on either side).
-- The lines are judged against the day without the rows of the day they replace (taken out of every
-- sub-bank above first), each with the lines before it that are kept: the first whose posting, added to
-- theirs, leaves a code without room is set aside, and the later ones are judged without it. A line set
-- aside whose code has a row of the day keeps it: the lines are judged again with that row. A
-- sub-bank's own line set aside no longer holds the lines below it, which then roll up past it: the
-- lines are judged again, that line set aside from the start, until no more such line is. A line
-- that moves a sub-bank toward the range from where the lines before it left it is kept even where that
-- state is refused (the rows taken out may leave a sub-bank near an edge past it); the sub-bank is then
-- judged as all the kept lines leave it, and, refused, one of those lines is set aside and the lines are
-- judged again. A sub-bank's own imported row the lines drop holds what lies below it (in every row
-- above too) until its turn, when the rolled-up row the kept lines leave below it takes its place: that
-- row's posting is judged at the sub-bank, its figures at every bank above; refused, the own row stays.
-- The answer: a JSON array of [key, refusal, kind, code, cod_2, dropped]. The closing asks it holding every code's 'acc:' row, its reads
-- locking ones (p_bloquear 1); the import's preview with plain reads (0), under a SELECT.
CREATE OR REPLACE FUNCTION ots_margen_lote(p_sis INT UNSIGNED, p_dia DATE, p_banca TEXT, p_sesion BIGINT UNSIGNED,
                                           p_lineas LONGTEXT, p_bloquear TINYINT)
  RETURNS LONGTEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_fuera LONGTEXT DEFAULT '';
  -- What the judging reads of each sub-bank the lines roll up to, and what is known of its room.
  DECLARE v_memo LONGTEXT DEFAULT '{}';
  DECLARE v_base, v_fmin, v_pmax DECIMAL(30,2);
  -- Each sub-bank's rolled-up utilidad and utilidad_total as the kept lines leave them ($."<code>"),
  -- and the same with the line being judged.
  DECLARE v_u, v_t, v_u2, v_t2 LONGTEXT DEFAULT '{}';
  DECLARE v_propias LONGTEXT;
  DECLARE v_duenio, v_padre VARCHAR(10);
  DECLARE v_err VARCHAR(200);
  DECLARE v_camino VARCHAR(40);
  DECLARE v_du, v_dt, v_uo, v_to, v_nt, v_sube DECIMAL(30,2);
  DECLARE v_precio, v_gan DECIMAL(6,2);
  DECLARE v_queda TINYINT;
  DECLARE v_k, v_m TINYINT;
  -- The sub-banks whose own lines are set aside, each with its refusal; 1 while the lines are to be judged again.
  DECLARE v_sin LONGTEXT DEFAULT '{}';
  DECLARE v_otra TINYINT DEFAULT 1;
  -- The sub-banks with an active fixed charge or a loan whose room the lines might use up ($."<code>").
  DECLARE v_justos LONGTEXT;
  DECLARE v_f DECIMAL(30,4);
  -- Each sub-bank's rolled-up ventas, comision and premios as the kept lines leave them, and with the
  -- line being judged; the line's moves of them; the row's figures as the day holds them.
  DECLARE v_s, v_s2 LONGTEXT DEFAULT '{}';
  DECLARE v_dv, v_dc, v_dp, v_vo, v_co, v_po DECIMAL(30,2);
  DECLARE v_figs LONGTEXT;
  DECLARE v_corta TINYINT;
  -- The lines set aside in an earlier round whose code's row of the day stays ($."<kind>:<code>:<dropped>:<n>"),
  -- each with its refusal, and the line's key among them.
  DECLARE v_aparte LONGTEXT DEFAULT '{}';
  DECLARE v_clave VARCHAR(100);
  -- The sub-banks a kept line brought toward the range without bringing them into it, each with the
  -- one of those lines since it last stood within the rule that changes its row the most away from the
  -- range ($."<code>": [key, kind, code, that change]), as the kept lines leave them and with the line
  -- being judged; the line's change of its code's row's utilidad_total.
  DECLARE v_hacia, v_hacia2 LONGTEXT DEFAULT '{}';
  DECLARE v_neto DECIMAL(30,2);
  -- The sub-banks whose own imported row the lines drop ($."<code>"): each holds what lies below it
  -- until its dropped row's turn, which puts the rolled-up row of what the kept lines leave below it in
  -- its place (at the sub-bank and every bank above); and those whose turn came, as the kept lines leave
  -- them and with the line being judged.
  DECLARE v_caen LONGTEXT;
  DECLARE v_vez, v_vez2 LONGTEXT DEFAULT '{}';
  DECLARE v_iu, v_it, v_iv, v_ic, v_ip DECIMAL(30,2);
  -- The lines to judge, chosen once for the call: [n, cod_2, key, kind, code, utilidad, utilidad_total, queda,
  -- dropped, ventas, comision, premios], joined as text in the order they are judged.
  DECLARE v_lineas LONGTEXT;
  DECLARE v_largo BIGINT UNSIGNED;
  SELECT IFNULL((SELECT cod_banca FROM cargos_concepto WHERE id = p_sis), '0001') INTO v_duenio;
  -- Only the lines below such a sub-bank need to be judged one by one. A line moves a rolled-up row
  -- above it by its utilidad_total's change (transparent rows up to it), or by its utilidad's times
  -- (1 - the price's share) at the nearest priced row, each level rounding by at most a cent: the
  -- largest of those over the lines below a sub-bank, on top of what its row would post with no line
  -- at all, bounds its rise. A sub-bank with room for that bound cannot be left short.
  SELECT GREATEST(1, IFNULL(MAX(ABS(1 - g.gan / 100)), 1)) INTO v_f
    FROM (SELECT valor_gan AS gan FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis
          UNION ALL SELECT gan_cierre FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia
          UNION ALL SELECT gan FROM ots_precio WHERE id_sistema = p_sis AND fecha = p_dia AND gan <> -1) g;
  SELECT IFNULL(JSON_OBJECTAGG(x.cod, 1), '{}') INTO v_caen
    FROM (SELECT j.codigo AS cod
            FROM JSON_TABLE(IFNULL(p_lineas, '[]'), '$[*]' COLUMNS (
                   clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                   codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                   quita TINYINT PATH '$[7]')) j
           WHERE p_lineas IS NOT NULL AND j.clase = 'R' AND IFNULL(j.quita, 0) = 1
          UNION
          SELECT h.cod_agencia FROM historico_sistemas_rec h
           WHERE p_lineas IS NULL AND h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'I'
             AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
             AND h.cod_agencia NOT IN (SELECT b.cod_agencia FROM sistemas_lote b
                                        WHERE b.sesion = p_sesion AND b.id_sistema = p_sis
                                          AND b.fecha = p_dia AND b.banca = p_banca AND b.clase = 'R')) x;
  -- A sub-bank whose sums the lines might carry out of an amount's range (the row as the day holds it,
  -- plus every line's move of each sum) is one too, and so is one whose rolled-up row the day lacks
  -- though rows lie below it: its row comes back with all of them.
  SELECT IFNULL(JSON_OBJECTAGG(x.cod, 1), '{}') INTO v_justos
    FROM (SELECT t.ancestro AS cod,
                 SUM(k.g) + 0.01 * SUM(k.n) * (1 + MAX(t.dist)) AS cota,
                 SUM(k.sv) AS sv, SUM(k.sc) AS sc, SUM(k.sp) AS sp, SUM(k.su) AS su,
                 ots_rollup_figuras(p_sis, p_dia, t.ancestro) AS figs,
                 IFNULL((SELECT SUM(h.utilidad_total) FROM historico_sistemas_rec h
                          WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = t.ancestro
                            AND h.origen = 'R'), 0)
                 - ots_liberado(p_sis, 'R', t.ancestro, p_dia, 0)
                 - IFNULL((SELECT SUM(c.monto) FROM cargos_varios_rec c
                            WHERE c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = t.ancestro), 0) AS base
            -- The lines' moves summed by the code right above them first: each sum then goes up the
            -- tree once, not once per line. The batch's lines are summed straight from the batch, not
            -- copied one by one with the other lines first.
            FROM (SELECT y.padre, SUM(y.n) AS n, SUM(y.g) AS g, SUM(y.su) AS su, SUM(y.sv) AS sv, SUM(y.sc) AS sc,
                         SUM(y.sp) AS sp
                    FROM (SELECT j.padre, COUNT(*) AS n,
                                 SUM(GREATEST(ABS(j.utilidad - IFNULL(IF(j.clase = 'A', ha.utilidad, hr.utilidad), 0)) * v_f,
                                              ABS(j.total - IFNULL(IF(j.clase = 'A', ha.utilidad_total, hr.utilidad_total), 0))))
                                   AS g,
                                 SUM(ABS(j.utilidad - IFNULL(IF(j.clase = 'A', ha.utilidad, hr.utilidad), 0))) AS su,
                                 SUM(ABS(j.ventas - IFNULL(IF(j.clase = 'A', ha.ventas, hr.ventas), 0))) AS sv,
                                 SUM(ABS(j.comision - IFNULL(IF(j.clase = 'A', ha.comision, hr.comision), 0))) AS sc,
                                 SUM(ABS(j.premios - IFNULL(IF(j.clase = 'A', ha.premios, hr.premios), 0))) AS sp
                            FROM (SELECT l.clase, l.codigo, ots_padre(l.clase, l.codigo) AS padre, l.utilidad, l.total,
                                         IFNULL(l.ventas, 0) AS ventas, IFNULL(l.comision, 0) AS comision,
                                         IFNULL(l.premios, 0) AS premios
                                    FROM JSON_TABLE(IFNULL(p_lineas, '[]'), '$[*]' COLUMNS (
                                           clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                                           codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                                           utilidad DECIMAL(14,2) PATH '$[4]',
                                           total DECIMAL(14,2) PATH '$[5]',
                                           quita TINYINT PATH '$[7]',
                                           ventas DECIMAL(14,2) PATH '$[8]',
                                           comision DECIMAL(14,2) PATH '$[9]',
                                           premios DECIMAL(14,2) PATH '$[10]')) l
                                   WHERE p_lineas IS NOT NULL AND NOT (l.clase = 'R' AND IFNULL(l.quita, 0) = 1)
                                  UNION ALL
                                  -- A sub-bank's own row dropped: the rolled-up row of what lies below it takes its place.
                                  SELECT 'R', c.cod, ots_padre('R', c.cod), CAST(JSON_VALUE(c.f, '$[3]') AS DECIMAL(30,2)),
                                         CAST(JSON_VALUE(c.f, '$[4]') AS DECIMAL(30,2)), CAST(JSON_VALUE(c.f, '$[0]') AS DECIMAL(30,2)),
                                         CAST(JSON_VALUE(c.f, '$[1]') AS DECIMAL(30,2)), CAST(JSON_VALUE(c.f, '$[2]') AS DECIMAL(30,2))
                                    FROM (SELECT k.cod, ots_rollup_figuras(p_sis, p_dia, k.cod) AS f
                                            FROM JSON_TABLE(JSON_KEYS(v_caen), '$[*]' COLUMNS (
                                                   cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) k
                                           WHERE v_caen <> '{}') c
                                  UNION ALL
                                  SELECT 'A', h.cod_agencia, h.cod_banca, 0, 0, 0, 0, 0 FROM historico_sistemas_age h
                                   WHERE p_lineas IS NULL AND h.id_sistema = p_sis AND h.fecha = p_dia
                                     AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
                                     AND h.cod_agencia NOT IN (SELECT b.cod_agencia FROM sistemas_lote b
                                                                WHERE b.sesion = p_sesion AND b.id_sistema = p_sis
                                                                  AND b.fecha = p_dia AND b.banca = p_banca AND b.clase = 'A')
                                  ) j
                            LEFT JOIN historico_sistemas_age ha ON j.clase = 'A' AND ha.id_sistema = p_sis AND ha.fecha = p_dia
                                                               AND ha.cod_agencia = j.codigo
                            LEFT JOIN historico_sistemas_rec hr ON j.clase = 'R' AND hr.id_sistema = p_sis AND hr.fecha = p_dia
                                                               AND hr.cod_agencia = j.codigo
                           GROUP BY j.padre
                          UNION ALL
                          SELECT b.cod_banca, COUNT(*),
                                 SUM(GREATEST(ABS(b.utilidad - IFNULL(IF(b.clase = 'A', ha.utilidad, hr.utilidad), 0)) * v_f,
                                              ABS(b.utilidad_total
                                                  - IFNULL(IF(b.clase = 'A', ha.utilidad_total, hr.utilidad_total), 0)))),
                                 SUM(ABS(b.utilidad - IFNULL(IF(b.clase = 'A', ha.utilidad, hr.utilidad), 0))),
                                 SUM(ABS(b.ventas - IFNULL(IF(b.clase = 'A', ha.ventas, hr.ventas), 0))),
                                 SUM(ABS(b.comision - IFNULL(IF(b.clase = 'A', ha.comision, hr.comision), 0))),
                                 SUM(ABS(b.premios - IFNULL(IF(b.clase = 'A', ha.premios, hr.premios), 0)))
                            FROM sistemas_lote b
                            LEFT JOIN historico_sistemas_age ha ON b.clase = 'A' AND ha.id_sistema = p_sis AND ha.fecha = p_dia
                                                                     AND ha.cod_agencia = b.cod_agencia
                            LEFT JOIN historico_sistemas_rec hr ON b.clase = 'R' AND hr.id_sistema = p_sis AND hr.fecha = p_dia
                                                                     AND hr.cod_agencia = b.cod_agencia
                           WHERE p_lineas IS NULL AND b.sesion = p_sesion AND b.id_sistema = p_sis AND b.fecha = p_dia
                             AND b.banca = p_banca
                           GROUP BY b.cod_banca) y
                   GROUP BY y.padre) k
            JOIN arbol_rec t ON t.codigo = k.padre
           GROUP BY t.ancestro) x
   WHERE ots_margen_cambio(p_sis, p_dia, 'R', x.cod, x.base + x.cota, 1, 0, p_bloquear) <> ''
      OR ots_margen_cambio(p_sis, p_dia, 'R', x.cod, x.base - x.cota, 1, 0, p_bloquear) <> ''
      OR GREATEST(ABS(JSON_VALUE(x.figs, '$[0]')) + x.sv, ABS(JSON_VALUE(x.figs, '$[1]')) + x.sc,
                  ABS(JSON_VALUE(x.figs, '$[2]')) + x.sp, ABS(JSON_VALUE(x.figs, '$[3]')) + x.su,
                  ABS(JSON_VALUE(x.figs, '$[4]')) + x.cota) > 999999999999.99
      OR (JSON_VALUE(x.figs, '$[5]') = 0
          AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec i
                           WHERE i.id_sistema = p_sis AND i.fecha = p_dia AND i.cod_agencia = x.cod AND i.origen = 'I')
          AND GREATEST(ABS(JSON_VALUE(x.figs, '$[0]')), ABS(JSON_VALUE(x.figs, '$[1]')),
                                                      ABS(JSON_VALUE(x.figs, '$[2]')), ABS(JSON_VALUE(x.figs, '$[3]')),
                                                      ABS(JSON_VALUE(x.figs, '$[4]'))) > 0);
  -- A sub-bank whose own row the lines drop is judged as the rolled-up row that takes its place leaves it.
  SET v_justos = JSON_MERGE_PATCH(v_justos, v_caen);
  -- The sub-banks with a line of their own among the preview's lines: their rows hold what lies below them.
  SELECT IFNULL(JSON_OBJECTAGG(j.codigo, 1), '{}') INTO v_propias
    FROM JSON_TABLE(IFNULL(p_lineas, '[]'), '$[*]' COLUMNS (
           clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
           codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
           quita TINYINT PATH '$[7]')) j
   WHERE j.clase = 'R' AND IFNULL(j.quita, 0) = 0;
  -- Every line whose posting could leave a code out of range or short of room is judged: one of a code
  -- with an active fixed charge or a loan, one below a sub-bank whose row the lines might carry out
  -- (v_justos), and one whose own code lies near the range's edge: a figure of its rows from the day
  -- on beyond half the range (or no row of the day), a retention, or an amount beyond a tenth of the
  -- range (the line's, the row it replaces, the postings it takes back). Any other line moves its
  -- code's figures, on the day and on the release day after it, by less than half the range: it
  -- cannot carry them out, and is not asked one by one.
  -- The choice reads nothing the rounds change: it is made once for the call, its lines joined as text in
  -- the order the closing posts them (cod_2), and each round's two passes read them back. (GROUP_CONCAT's
  -- bound is the session's, lifted here and put back once they are joined.)
  SET v_largo = @@SESSION.group_concat_max_len;
  SET SESSION group_concat_max_len = 4294967295;
  WITH
    -- The codes near the range's edge, whatever the line: each set read once over the tables
    -- (the day's rows, charges and loans), not looked up line by line; a line's code is
    -- judged when its set holds it (kind 'A' an agency, 'R' any other line's code).
    cerca AS (SELECT x.clase, x.cod
                FROM (SELECT k.clase, f.cod_agencia AS cod
                        FROM desc_cargos_fijos f JOIN (SELECT 'A' AS clase UNION ALL SELECT 'R') k
                       WHERE f.estado = 'A'
                      UNION ALL
                      SELECT k.clase, p.cod
                        FROM prestamos p JOIN (SELECT 'A' AS clase UNION ALL SELECT 'R') k
                       WHERE p.tipo IN ('A', 'R')
                      UNION ALL
                      SELECT 'A', h.cod_agencia FROM historico_pendiente h
                       WHERE h.fecha >= p_dia AND GREATEST(ABS(h.saldo), ABS(h.varios)) > 500000000000
                      UNION ALL
                      SELECT 'R', h.cod_agencia FROM historico_pendiente_rec h
                       WHERE h.fecha >= p_dia AND GREATEST(ABS(h.saldo), ABS(h.ajustes)) > 500000000000
                      UNION ALL
                      SELECT 'A', p.cod_agencia FROM porcentaje_sistemas_age p
                       WHERE p.ide_sistema = p_sis AND p.dia_queda <> 0
                      UNION ALL
                      SELECT 'R', p.cod_agencia FROM porcentaje_sistemas_rec p
                       WHERE p.ide_sistema = p_sis AND p.dia_queda <> 0
                      UNION ALL
                      SELECT 'A', h.cod_agencia FROM historico_sistemas_age h
                       WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                         AND ABS(h.utilidad_total) + ABS(h.queda) > 100000000000
                      UNION ALL
                      SELECT 'R', h.cod_agencia FROM historico_sistemas_rec h
                       WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                       GROUP BY h.cod_agencia
                      HAVING SUM(ABS(h.utilidad_total) + ABS(h.queda)) > 100000000000
                      UNION ALL
                      SELECT 'A', c.cod_agencia FROM cargos_varios c
                       WHERE c.tipo_car = p_sis AND c.fecha = p_dia
                       GROUP BY c.cod_agencia HAVING SUM(ABS(c.monto)) > 100000000000
                      UNION ALL
                      SELECT 'R', c.cod_agencia FROM cargos_varios_rec c
                       WHERE c.tipo_car = p_sis AND c.fecha = p_dia
                       GROUP BY c.cod_agencia HAVING SUM(ABS(c.monto)) > 100000000000) x
               GROUP BY x.clase, x.cod),
    -- The codes below a sub-bank the lines might carry out or leave short (v_justos).
    bajo AS (SELECT t.codigo
               FROM JSON_TABLE(JSON_KEYS(v_justos), '$[*]' COLUMNS (
                      cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) s
               JOIN arbol_rec t ON t.ancestro = s.cod
              WHERE v_justos <> '{}'
              GROUP BY t.codigo)
  SELECT IFNULL(GROUP_CONCAT(JSON_ARRAY(v.n, v.cod_2, v.clave, v.clase, v.codigo, v.utilidad, v.total, v.queda,
                                        v.quita, v.ventas, v.comision, v.premios)
                             ORDER BY v.cod_2, v.n, v.clase, v.codigo, v.quita SEPARATOR ', '), '')
    INTO v_lineas
    FROM (SELECT u.n, u.cod_2, u.clave, u.clase, u.codigo, u.utilidad, u.total, u.queda, u.quita, u.ventas,
                 u.comision, u.premios
            FROM (SELECT j.n, j.cod_2, j.clave, j.clase, j.codigo, j.utilidad, j.total, j.queda,
                         IFNULL(j.quita, 0) AS quita, IFNULL(j.ventas, 0) AS ventas,
                         IFNULL(j.comision, 0) AS comision, IFNULL(j.premios, 0) AS premios,
                         IF(j.clase = 'A', (SELECT a.codigo_ban FROM agencias_banca a WHERE a.codigo_age = j.codigo),
                            (SELECT d.codigo_pad FROM datos_banca d WHERE d.codigo_ban = j.codigo)) AS padre
                    FROM JSON_TABLE(IFNULL(p_lineas, '[]'), '$[*]' COLUMNS (
                           n FOR ORDINALITY,
                           clave VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]',
                           cod_2 VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                           clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                           codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                           utilidad DECIMAL(14,2) PATH '$[4]',
                           total DECIMAL(14,2) PATH '$[5]',
                           queda DECIMAL(14,2) PATH '$[6]',
                           quita TINYINT PATH '$[7]',
                           ventas DECIMAL(14,2) PATH '$[8]',
                           comision DECIMAL(14,2) PATH '$[9]',
                           premios DECIMAL(14,2) PATH '$[10]')) j
                   WHERE p_lineas IS NOT NULL
                  UNION ALL
                  SELECT 0, h.cod_2, h.cod_2, 'A', h.cod_agencia, 0, 0, 0, 1, 0, 0, 0, h.cod_banca
                    FROM historico_sistemas_age h
                   WHERE p_lineas IS NULL AND h.id_sistema = p_sis AND h.fecha = p_dia
                     AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
                     AND h.cod_agencia NOT IN (SELECT b.cod_agencia FROM sistemas_lote b
                                                WHERE b.sesion = p_sesion AND b.id_sistema = p_sis
                                                  AND b.fecha = p_dia AND b.banca = p_banca AND b.clase = 'A')
                  UNION ALL
                  SELECT 0, h.cod_2, h.cod_2, 'R', h.cod_agencia, 0, 0, 0, 1, 0, 0, 0,
                         (SELECT d.codigo_pad FROM datos_banca d WHERE d.codigo_ban = h.cod_agencia)
                    FROM historico_sistemas_rec h
                   WHERE p_lineas IS NULL AND h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'I'
                     AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
                     AND h.cod_agencia NOT IN (SELECT b.cod_agencia FROM sistemas_lote b
                                                WHERE b.sesion = p_sesion AND b.id_sistema = p_sis
                                                  AND b.fecha = p_dia AND b.banca = p_banca AND b.clase = 'R')) u
            LEFT JOIN cerca m ON m.clase = IF(u.clase = 'A', 'A', 'R') AND m.cod = u.codigo
            LEFT JOIN bajo bj ON bj.codigo = u.padre
            -- A code with no row of the day.
            LEFT JOIN historico_pendiente ha ON u.clase = 'A' AND ha.cod_agencia = u.codigo AND ha.fecha = p_dia
            LEFT JOIN historico_pendiente_rec hr ON NOT u.clase <=> 'A' AND hr.cod_agencia = u.codigo
                                                AND hr.fecha = p_dia
           WHERE m.cod IS NOT NULL OR bj.codigo IS NOT NULL OR (u.clase = 'R' AND u.quita = 1)
              OR IF(u.clase = 'A', ha.cod_agencia IS NULL, hr.cod_agencia IS NULL)
              OR ABS(IFNULL(u.total, 0)) + ABS(IFNULL(u.queda, 0)) > 100000000000
          UNION ALL
          -- The batch's lines, chosen straight from the batch by the same criterion (not copied one by one
          -- with the other lines first).
          SELECT 0, b.cod_2, b.cod_2, b.clase, b.cod_agencia, b.utilidad, b.utilidad_total, b.queda, 0, b.ventas,
                 b.comision, b.premios
            FROM sistemas_lote b
            LEFT JOIN cerca m ON m.clase = IF(b.clase = 'A', 'A', 'R') AND m.cod = b.cod_agencia
            LEFT JOIN bajo bj ON bj.codigo = b.cod_banca
            LEFT JOIN historico_pendiente ha ON b.clase = 'A' AND ha.cod_agencia = b.cod_agencia AND ha.fecha = p_dia
            LEFT JOIN historico_pendiente_rec hr ON NOT b.clase <=> 'A' AND hr.cod_agencia = b.cod_agencia
                                                AND hr.fecha = p_dia
           WHERE p_lineas IS NULL AND b.sesion = p_sesion AND b.id_sistema = p_sis AND b.fecha = p_dia
             AND b.banca = p_banca
             AND (m.cod IS NOT NULL OR bj.codigo IS NOT NULL
                  OR IF(b.clase = 'A', ha.cod_agencia IS NULL, hr.cod_agencia IS NULL)
                  OR ABS(b.utilidad_total) + ABS(b.queda) > 100000000000)) v;
  SET SESSION group_concat_max_len = v_largo;
  WHILE v_otra DO
    SET v_otra = 0, v_fuera = '', v_u = '{}', v_t = '{}', v_s = '{}', v_memo = '{}', v_hacia = '{}', v_vez = '{}';
    -- Two rounds over the lines: the first takes out of every sub-bank above what the rows of the day the
    -- closing replaces hold (no judging), the second puts each line in, in order, and judges it. So a
    -- line is judged against the state without the rows the same closing replaces, the kept lines before
    -- it, and the rows of the lines set aside in an earlier round (v_aparte: the day keeps them); a line
    -- set aside whose code has a row of the day brings that row back, so the lines are judged again with
    -- it, until no more such line is set aside.
    rondas: FOR fase IN 0 .. 1 DO
    FOR l IN (SELECT j.n, j.cod_2, j.clave, j.clase, j.codigo, j.utilidad, j.total, j.queda, j.quita, j.ventas,
                     j.comision, j.premios
                FROM JSON_TABLE(CONCAT('[', v_lineas, ']'), '$[*]' COLUMNS (
                       orden FOR ORDINALITY,
                       n INT PATH '$[0]',
                       cod_2 VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                       clave VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                       clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                       codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[4]',
                       utilidad DECIMAL(14,2) PATH '$[5]',
                       total DECIMAL(14,2) PATH '$[6]',
                       queda DECIMAL(14,2) PATH '$[7]',
                       quita TINYINT PATH '$[8]',
                       ventas DECIMAL(14,2) PATH '$[9]',
                       comision DECIMAL(14,2) PATH '$[10]',
                       premios DECIMAL(14,2) PATH '$[11]')) j
               ORDER BY j.orden) DO
      SET v_clave = CONCAT('$."', l.clase, ':', l.codigo, ':', l.quita, ':', l.n, '"');
      IF JSON_CONTAINS_PATH(v_aparte, 'one', v_clave) THEN
        SET v_err = IF(fase = 0, NULL, JSON_VALUE(v_aparte, v_clave));
      ELSEIF l.clase = 'R' AND JSON_CONTAINS_PATH(v_sin, 'one', CONCAT('$."', l.codigo, '"')) THEN
        SET v_err = IF(fase = 0, NULL, JSON_VALUE(v_sin, CONCAT('$."', l.codigo, '"')));
      ELSEIF fase = 0 THEN
        SET v_err = '';
      ELSEIF l.quita AND l.clase = 'R'
             AND NOT (l.codigo = v_duenio
                      OR NOT (v_duenio = '0001' OR EXISTS (SELECT 1 FROM arbol_rec o
                                                           WHERE o.codigo = l.codigo AND o.ancestro = v_duenio))) THEN
        -- A sub-bank's own row the re-import drops gives way to its rolled-up row, which posts: that
        -- row's posting is judged against the day's as the walk up from the sub-bank reaches it.
        SET v_err = '';
      ELSEIF l.quita THEN
        -- A row the re-import drops (an agency's, or a sub-bank's own imported row whose rolled-up row
        -- posts nothing) takes its code's postings of the day away, and posts nothing: a line with no figures.
        SELECT ots_margen_cambio(p_sis, p_dia, l.clase, l.codigo, -IFNULL(SUM(c.monto), 0), 0, 0, p_bloquear)
          INTO v_err
          FROM (SELECT monto FROM cargos_varios
                 WHERE l.clase = 'A' AND tipo_car = p_sis AND fecha = p_dia AND cod_agencia = l.codigo
                UNION ALL
                SELECT monto FROM cargos_varios_rec
                 WHERE l.clase = 'R' AND tipo_car = p_sis AND fecha = p_dia AND cod_agencia = l.codigo) c;
        SET v_err = IFNULL(v_err, '');
      ELSE
        SELECT ots_margen_error(p_sis, p_dia, l.clase, l.codigo, l.total, l.queda, p_bloquear) INTO v_err;
      END IF;
      SET v_padre = NULL, v_du = 0, v_dt = 0, v_dv = 0, v_dc = 0, v_dp = 0;
      IF v_err = '' THEN
        -- What the line moves its parent's sums by: in the first round, the row of its code it replaces
        -- taken out; in the second, its figures put in.
        -- (Aggregates, so that each read gives a row: a read of no row would end the loop over the lines.)
        IF l.clase = 'A' THEN
          SELECT (SELECT a.codigo_ban FROM agencias_banca a WHERE a.codigo_age = l.codigo),
                 -IFNULL(MAX(h.utilidad), 0), -IFNULL(MAX(h.utilidad_total), 0), -IFNULL(MAX(h.ventas), 0),
                 -IFNULL(MAX(h.comision), 0), -IFNULL(MAX(h.premios), 0)
            INTO v_padre, v_du, v_dt, v_dv, v_dc, v_dp
            FROM historico_sistemas_age h
           WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = l.codigo;
        ELSE
          SELECT (SELECT d.codigo_pad FROM datos_banca d WHERE d.codigo_ban = l.codigo),
                 -IFNULL(MAX(h.utilidad), 0), -IFNULL(MAX(h.utilidad_total), 0), -IFNULL(MAX(h.ventas), 0),
                 -IFNULL(MAX(h.comision), 0), -IFNULL(MAX(h.premios), 0)
            INTO v_padre, v_du, v_dt, v_dv, v_dc, v_dp
            FROM historico_sistemas_rec h
           WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = l.codigo;
        END IF;
        IF fase = 1 THEN
          SET v_neto = IFNULL(l.total, 0) + v_dt;
          SET v_iu = v_du, v_it = v_dt, v_iv = v_dv, v_ic = v_dc, v_ip = v_dp;
          SET v_du = l.utilidad, v_dt = l.total, v_dv = l.ventas, v_dc = l.comision, v_dp = l.premios;
          IF l.clase = 'R' AND l.quita THEN
            -- Its turn: from here on the sub-bank stands by its rolled-up row, which takes the own row's
            -- place in every row above.
            SET v_padre = l.codigo, v_du = 0, v_dt = 0, v_dv = 0, v_dc = 0, v_dp = 0;
          END IF;
        ELSEIF l.clase = 'R' AND l.quita THEN
          -- A sub-bank's own row the lines drop holds what lies below it until its turn.
          SET v_padre = NULL;
        ELSEIF v_du = 0 AND v_dt = 0 AND v_dv = 0 AND v_dc = 0 AND v_dp = 0 THEN
          -- No row of the code, or one of no figures: nothing to take out.
          SET v_padre = NULL;
        END IF;
        SET v_u2 = v_u, v_t2 = v_t, v_s2 = v_s, v_hacia2 = v_hacia,
            v_vez2 = IF(fase = 1 AND l.clase = 'R' AND l.quita,
                        JSON_SET(v_vez, CONCAT('$."', l.codigo, '"'), 1), v_vez);
        arriba: FOR s IN (SELECT t.ancestro AS cod FROM arbol_rec t WHERE t.codigo = v_padre ORDER BY t.dist) DO
          SET v_camino = CONCAT('$."', s.cod, '"');
          -- What the lines' judging reads of the sub-bank is read once, for every line that rolls up to
          -- it (v_memo, emptied whenever v_sin changes): whether its row is not one the lines move,
          -- its rolled-up row as stored and its price, and what its posting holds of the day now.
          IF JSON_CONTAINS_PATH(v_memo, 'one', v_camino) THEN
            SET v_queda = JSON_VALUE(v_memo, CONCAT(v_camino, '[0]')),
                v_uo = JSON_VALUE(v_memo, CONCAT(v_camino, '[1]')),
                v_to = JSON_VALUE(v_memo, CONCAT(v_camino, '[2]')),
                v_gan = NULLIF(JSON_VALUE(v_memo, CONCAT(v_camino, '[3]')), ''),
                v_base = NULLIF(JSON_VALUE(v_memo, CONCAT(v_camino, '[4]')), ''),
                v_vo = JSON_VALUE(v_memo, CONCAT(v_camino, '[11]')),
                v_co = JSON_VALUE(v_memo, CONCAT(v_camino, '[12]')),
                v_po = JSON_VALUE(v_memo, CONCAT(v_camino, '[13]')),
                v_corta = JSON_VALUE(v_memo, CONCAT(v_camino, '[14]'));
          ELSE
            -- The owner's row and those above it post nothing; a sub-bank outside the owner's tree neither
            -- (their rows are still rolled up, and their sums judged).
            SELECT s.cod = v_duenio
                   OR NOT (v_duenio = '0001' OR EXISTS (SELECT 1 FROM arbol_rec o WHERE o.codigo = s.cod AND o.ancestro = v_duenio))
              INTO v_queda;
            -- A sub-bank with an imported row of its own holds what lies below it: nothing rolls up past it.
            SELECT (NOT JSON_CONTAINS_PATH(v_sin, 'one', CONCAT('$."', s.cod, '"'))
                       AND (JSON_CONTAINS_PATH(v_propias, 'one', CONCAT('$."', s.cod, '"'))
                            OR (p_lineas IS NULL
                                AND EXISTS (SELECT 1 FROM sistemas_lote b
                                             WHERE b.sesion = p_sesion AND b.id_sistema = p_sis AND b.fecha = p_dia
                                               AND b.banca = p_banca AND b.clase = 'R' AND b.cod_agencia = s.cod))))
                   OR EXISTS (SELECT 1 FROM historico_sistemas_rec h
                               WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = s.cod AND h.origen = 'I'
                                 AND NOT (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca)))
              INTO v_corta;
            -- Its rolled-up row as the day holds it (ots_rollup_figuras: the sums of what lies below it
            -- when the day lacks the row); its price as the derivation takes it (the stored one, unless
            -- the bank lies strictly above the sub-bank).
            SELECT ots_rollup_figuras(p_sis, p_dia, s.cod) INTO v_figs;
            SET v_vo = JSON_VALUE(v_figs, '$[0]'), v_co = JSON_VALUE(v_figs, '$[1]'),
                v_po = JSON_VALUE(v_figs, '$[2]'), v_uo = JSON_VALUE(v_figs, '$[3]'),
                v_to = JSON_VALUE(v_figs, '$[4]');
            SELECT COALESCE(MAX(h.gan_cierre), (SELECT g.gan FROM ots_precio g WHERE g.id_sistema = p_sis AND g.fecha = p_dia
                                                                           AND g.cod_agencia = s.cod)),
                   (SELECT p.valor_gan FROM porcentaje_sistemas_rec p WHERE p.ide_sistema = p_sis AND p.cod_agencia = s.cod)
              INTO v_precio, v_gan
              FROM historico_sistemas_rec h
             WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = s.cod AND h.origen = 'R';
            IF v_precio IS NOT NULL AND NOT (IFNULL(p_banca, '0001') = '0001' OR acc_banca_superior(s.cod, p_banca)) THEN
              SET v_gan = NULLIF(v_precio, -1);
            END IF;
            -- What its release day frees and what its postings of the system hold of the day now.
            SET v_base = NULL;
            IF JSON_CONTAINS_PATH(v_justos, 'one', v_camino) THEN
              SELECT ots_liberado(p_sis, 'R', s.cod, p_dia, 0)
                     + IFNULL((SELECT SUM(c.monto) FROM cargos_varios_rec c
                                WHERE c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = s.cod), 0)
                INTO v_base;
            END IF;
            SET v_memo = JSON_SET(v_memo, v_camino,
                                  JSON_ARRAY(v_queda, CAST(v_uo AS CHAR), CAST(v_to AS CHAR), IFNULL(CAST(v_gan AS CHAR), ''),
                                             IFNULL(CAST(v_base AS CHAR), ''), '', '', '', '', '', '',
                                             CAST(v_vo AS CHAR), CAST(v_co AS CHAR), CAST(v_po AS CHAR), v_corta));
          END IF;
          IF v_corta THEN
            LEAVE arriba;
          END IF;
          -- Its rolled-up row as the kept lines before left it.
          IF JSON_CONTAINS_PATH(v_u2, 'one', v_camino) THEN
            SET v_uo = JSON_VALUE(v_u2, v_camino), v_to = JSON_VALUE(v_t2, v_camino),
                v_vo = JSON_VALUE(v_s2, CONCAT(v_camino, '[0]')), v_co = JSON_VALUE(v_s2, CONCAT(v_camino, '[1]')),
                v_po = JSON_VALUE(v_s2, CONCAT(v_camino, '[2]'));
          END IF;
          SET v_nt = IF(v_gan IS NULL, v_to + v_dt, v_uo + v_du - ROUND((v_uo + v_du) * v_gan / 100, 2));
          SET v_dt = v_nt - v_to;
          SET v_u2 = JSON_SET(v_u2, v_camino, CAST(v_uo + v_du AS CHAR)),
              v_t2 = JSON_SET(v_t2, v_camino, CAST(v_nt AS CHAR)),
              v_s2 = JSON_SET(v_s2, v_camino, JSON_ARRAY(CAST(v_vo + v_dv AS CHAR), CAST(v_co + v_dc AS CHAR),
                                                         CAST(v_po + v_dp AS CHAR)));
          IF JSON_CONTAINS_PATH(v_caen, 'one', v_camino) THEN
            IF NOT JSON_CONTAINS_PATH(v_vez2, 'one', v_camino) THEN
              -- Its own row still holds what lies below it, in every row above too: what the line moves
              -- waits in its rolled-up row for the own row's turn.
              LEAVE arriba;
            END IF;
          END IF;
          -- A row whose sums would leave an amount's range would not be rolled up (and nothing above it):
          -- the line that would carry them out is set aside, whoever's row it is.
          IF fase = 1 AND GREATEST(ABS(v_vo + v_dv), ABS(v_co + v_dc), ABS(v_po + v_dp), ABS(v_uo + v_du), ABS(v_nt))
                          > 999999999999.99 THEN
            SET v_err = ots_suma_texto(s.cod);
            LEAVE arriba;
          END IF;
          -- Judged whenever its posting would differ from what it holds of the day now, whether or not
          -- the line moves the row: a row the day lacks comes back with the closing.
          IF fase = 1 AND NOT v_queda AND JSON_CONTAINS_PATH(v_justos, 'one', v_camino) THEN
            -- What the closing's posting of the row moves the sub-bank's balance by: the row's new
            -- utilidad_total less what its release day frees, against what it holds of the day now.
            SET v_sube = v_nt - v_base;
            IF v_sube <> 0 THEN
              -- The margin rule's verdict (ots_margen_cambio: the range of each balance from the day on
              -- and of the day rows' figure the postings add to, and the room) grows with the move on
              -- either side of 0: a move at least as far as one found refused is refused, one no farther
              -- than one found admitted is admitted; any other is asked, and remembered. Rises at
              -- [5] refused, [6] admitted, [7] the refusal; falls at [8], [9], [10].
              SET v_k = IF(v_sube > 0, 5, 8), v_m = SIGN(v_sube);
              SET v_fmin = NULLIF(JSON_VALUE(v_memo, CONCAT(v_camino, '[', v_k, ']')), ''),
                  v_pmax = NULLIF(JSON_VALUE(v_memo, CONCAT(v_camino, '[', v_k + 1, ']')), '');
              IF v_sube * v_m >= v_fmin * v_m THEN
                SET v_err = JSON_VALUE(v_memo, CONCAT(v_camino, '[', v_k + 2, ']'));
              ELSEIF v_sube * v_m <= v_pmax * v_m THEN
                SET v_err = '';
              ELSE
                SELECT ots_margen_cambio(p_sis, p_dia, 'R', s.cod, v_sube, 1, 0, p_bloquear) INTO v_err;
                SET v_memo = IF(v_err <> '',
                                JSON_SET(v_memo, CONCAT(v_camino, '[', v_k, ']'), CAST(v_sube AS CHAR),
                                         CONCAT(v_camino, '[', v_k + 2, ']'), v_err),
                                JSON_SET(v_memo, CONCAT(v_camino, '[', v_k + 1, ']'), CAST(v_sube AS CHAR)));
              END IF;
            END IF;
            IF v_err = '' THEN
              SET v_hacia2 = JSON_REMOVE(v_hacia2, v_camino);
            ELSEIF v_sube * (v_to - v_base) > 0 AND ABS(v_sube) < ABS(v_to - v_base) THEN
              -- Refused, but the line moves the sub-bank's posting toward what it holds of the day now
              -- (within the rule) from where the lines before it left it, on the same side (a line
              -- that does not move it is refused as that state is): every balance and figure it moves
              -- lies between those two states, so none within the range leaves it and what lies beyond
              -- comes nearer (as the day without the rows the closing replaces leaves it, the first
              -- lines of an unchanged re-close near an edge). The line is kept; the sub-bank is judged
              -- again as the lines leave it at the end.
              SET v_err = '';
              IF NOT JSON_CONTAINS_PATH(v_hacia2, 'one', v_camino)
                 OR v_neto * SIGN(v_sube) > JSON_VALUE(v_hacia2, CONCAT(v_camino, '[3]')) THEN
                SET v_hacia2 = JSON_SET(v_hacia2, v_camino,
                                        JSON_ARRAY(v_clave, l.clase, l.codigo, CAST(v_neto * SIGN(v_sube) AS CHAR)));
              END IF;
            ELSE
              LEAVE arriba;
            END IF;
          END IF;
          IF fase = 1 AND l.clase = 'R' AND l.quita AND l.codigo = s.cod THEN
            -- The turn of a sub-bank's dropped own row: its rolled-up row takes the own row's place in every
            -- row above.
            SET v_du = v_uo + v_du + v_iu, v_dt = v_nt + v_it, v_dv = v_vo + v_dv + v_iv, v_dc = v_co + v_dc + v_ic,
                v_dp = v_po + v_dp + v_ip;
          END IF;
        END FOR;
      END IF;
      IF v_err = '' THEN
        SET v_u = v_u2, v_t = v_t2, v_s = v_s2, v_hacia = v_hacia2, v_vez = v_vez2;
      ELSEIF fase = 1 THEN
        -- (Joined as text: an append to a JSON array reads the whole array again.)
        SET v_fuera = CONCAT(v_fuera, IF(v_fuera = '', '', ', '),
                             JSON_ARRAY(l.clave, v_err, l.clase, l.codigo, l.cod_2, l.quita));
        IF NOT JSON_CONTAINS_PATH(v_aparte, 'one', v_clave)
           AND NOT (l.clase = 'R' AND JSON_CONTAINS_PATH(v_sin, 'one', CONCAT('$."', l.codigo, '"'))) THEN
          IF l.clase = 'R' AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec h
                                            WHERE h.id_sistema = p_sis AND h.fecha = p_dia
                                              AND h.cod_agencia = l.codigo AND h.origen = 'I') THEN
            -- A sub-bank's own line set aside without an imported row of the day: the lines below it
            -- roll up past it.
            SET v_sin = JSON_SET(v_sin, CONCAT('$."', l.codigo, '"'), v_err), v_otra = 1, v_memo = '{}';
          ELSEIF IF(l.clase = 'A',
                    EXISTS (SELECT 1 FROM historico_sistemas_age h
                             WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = l.codigo),
                    TRUE) THEN
            -- The row of its code the day has stays as it was (a sub-bank's imported row goes on holding
            -- the lines below it): the lines are judged again with it at once, the later ones having been
            -- judged without it.
            SET v_aparte = JSON_SET(v_aparte, v_clave, v_err), v_otra = 1;
            LEAVE rondas;
          END IF;
        END IF;
      END IF;
    END FOR;
    -- A sub-bank a kept line left beyond the rule, toward it, is judged as all the kept lines leave it:
    -- refused, the line of those that changes its row the most away from the range is set aside (its
    -- row, when it has one, stays) and the lines are judged again, so the end state never leaves a code
    -- out of range. (A round already to be judged again is not.)
    IF fase = 1 AND NOT v_otra THEN
      FOR h IN (SELECT k.cod FROM JSON_TABLE(JSON_KEYS(v_hacia), '$[*]' COLUMNS (
                                    cod VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) k) DO
        SET v_camino = CONCAT('$."', h.cod, '"');
        SET v_sube = JSON_VALUE(v_t, v_camino) - JSON_VALUE(v_memo, CONCAT(v_camino, '[4]'));
        SET v_err = IF(v_sube = 0, '', ots_margen_cambio(p_sis, p_dia, 'R', h.cod, v_sube, 1, 0, p_bloquear));
        IF v_err <> '' THEN
          SET v_clave = JSON_VALUE(v_hacia, CONCAT(v_camino, '[0]')), v_otra = 1;
          IF JSON_VALUE(v_hacia, CONCAT(v_camino, '[1]')) = 'R'
             AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec i
                              WHERE i.id_sistema = p_sis AND i.fecha = p_dia AND i.origen = 'I'
                                AND i.cod_agencia = JSON_VALUE(v_hacia, CONCAT(v_camino, '[2]'))) THEN
            SET v_sin = JSON_SET(v_sin, CONCAT('$."', JSON_VALUE(v_hacia, CONCAT(v_camino, '[2]')), '"'), v_err);
          ELSE
            SET v_aparte = JSON_SET(v_aparte, v_clave, v_err);
          END IF;
        END IF;
      END FOR;
    END IF;
    END FOR rondas;
  END WHILE;
  RETURN CONCAT('[', v_fuera, ']');
END$$

-- A release day's posting follows the retained rows of the days before it, whatever the order in which
-- they were closed: once the rows of (system, p_dia) changed (a closing, a re-import, a deletion), each
-- code's next row after p_dia whose posting released (liberado not NULL) releases again the queda of
-- its rows after the release before it (ots_liberado_desde; the release weekday of now is not read:
-- the row's closing decided that it releases), and its posting is made again (utilidad_total + queda -
-- released), in place (its id, bank and date kept), and the code's accounts recomputed from p_dia. The
-- caller holds the day rows of bloqueos (ots_bloquear_liberacion) and every code's 'acc:' row.
CREATE OR REPLACE PROCEDURE ots_liberar_despues(IN p_sis INT UNSIGNED, IN p_dia DATE)
  MODIFIES SQL DATA
proc: BEGIN
  DECLARE v_fuera TEXT;
  DECLARE v_codigos LONGTEXT DEFAULT '[]';
  FOR x IN (SELECT 'A' AS clase, h.cod_agencia AS cod, h.fecha, h.id_cargo AS id,
                   ots_liberado_desde(p_sis, 'A', h.cod_agencia, h.fecha, h.queda) AS libera,
                   h.utilidad_total + h.queda AS bruto, c.monto AS antes
              FROM historico_sistemas_age h
              JOIN cargos_varios c ON c.id = h.id_cargo
             WHERE h.id_sistema = p_sis AND h.fecha > p_dia AND h.liberado IS NOT NULL
               AND NOT EXISTS (SELECT 1 FROM historico_sistemas_age x
                                WHERE x.cod_agencia = h.cod_agencia AND x.id_sistema = p_sis AND x.fecha > p_dia
                                  AND x.fecha < h.fecha AND x.liberado IS NOT NULL)
            UNION ALL
            SELECT 'R', h.cod_agencia, h.fecha, h.id_cargo,
                   ots_liberado_desde(p_sis, 'R', h.cod_agencia, h.fecha, h.queda), h.utilidad_total + h.queda, c.monto
              FROM historico_sistemas_rec h
              JOIN cargos_varios_rec c ON c.id = h.id_cargo
             WHERE h.id_sistema = p_sis AND h.fecha > p_dia AND h.liberado IS NOT NULL
               AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec x
                                WHERE x.cod_agencia = h.cod_agencia AND x.id_sistema = p_sis AND x.fecha > p_dia
                                  AND x.fecha < h.fecha AND x.liberado IS NOT NULL)
             ORDER BY 2) DO
    IF x.bruto - x.libera <> x.antes THEN
      IF x.clase = 'A' THEN
        UPDATE cargos_varios SET monto = x.bruto - x.libera WHERE id = x.id;
        UPDATE historico_sistemas_age SET liberado = x.libera
         WHERE id_sistema = p_sis AND fecha = x.fecha AND cod_agencia = x.cod;
      ELSE
        UPDATE cargos_varios_rec SET monto = x.bruto - x.libera WHERE id = x.id;
        UPDATE historico_sistemas_rec SET liberado = x.libera
         WHERE id_sistema = p_sis AND fecha = x.fecha AND cod_agencia = x.cod;
      END IF;
      SET v_codigos = JSON_ARRAY_APPEND(v_codigos, '$', x.cod);
    END IF;
  END FOR;
  IF JSON_LENGTH(v_codigos) > 100 THEN
    CALL acc_recalc_todos(p_dia, NULL, v_fuera);
  ELSEIF JSON_LENGTH(v_codigos) > 0 THEN
    CALL ots_por_codigo(v_codigos, p_dia, 1);
  END IF;
END$$

-- The day of a system made again for the bank's sub-tree: its lines replaced by this session's batch
-- (p_lote 1) or removed (0), the rolled-up rows of the whole day derived again, the codes in reach
-- reposted.
CREATE OR REPLACE PROCEDURE ots_rehacer_dia(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_banca TEXT, IN p_usuario TEXT,
                                            IN p_lote TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_niv INT;
  DECLARE v_desc VARCHAR(200);
  DECLARE v_ahora DATETIME;
  DECLARE v_codigos LONGTEXT;
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE v_muchos TINYINT;
  DECLARE v_antes TINYINT;
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_id_age, v_id_rec BIGINT UNSIGNED;
  DECLARE v_sin_margen LONGTEXT;
  DECLARE v_libera TINYINT;

  -- The day's row of bloqueos (his_sistemas_fin took it already; the demo's loader comes here first),
  -- then every code's 'acc:' row, as the day close takes them, before the first read of an account or
  -- posting and the first write: the postings, the roll-ups and the recomputation reach codes no list
  -- made before them would name, and a writer that held one of their rows while this closing held a
  -- posting it needs would deadlock with it.
  CALL ots_bloquear_dia(p_sis, p_dia);
  CALL ots_bloquear_liberacion(p_sis, p_dia);
  CALL acc_bloquear(NULL);
  SET v_desc = LEFT(CONCAT(IFNULL((SELECT nombre FROM cargos_concepto WHERE id = p_sis), ''), ' ', p_dia), 200),
      v_duenio = IFNULL((SELECT cod_banca FROM cargos_concepto WHERE id = p_sis), '0001'),
      v_ahora = TIMESTAMP(hoy(), ahora()), v_sesion = ots_lote_sesion(), v_libera = ots_libera_hoy(p_sis, 'A', p_dia);
  -- A line whose posting would leave a code it posts to no room for its fixed charges and loans
  -- (acc_margen_error) is set aside as one whose figures leave the range: not stored nor posted, audited,
  -- and named to the console (@ots_sin_margen); the other lines go on. The codes it posts to are its own
  -- and each sub-bank above it whose rolled-up row takes its figures; only a code with an active fixed
  -- charge or a loan can lack that room without leaving the range, which the recomputation below sets aside.
  SET @ots_sin_margen = '';
  IF p_lote THEN
    -- The rule is ots_margen_lote's, the one the import's preview asks (his_sistemas_margen), over this
    -- session's batch, asked after every code's 'acc:' row is held.
    SELECT ots_margen_lote(p_sis, p_dia, p_banca, v_sesion, NULL, 1) INTO v_sin_margen;
    -- A line set aside leaves its code's row of the day as it was (and so its posting and what rolls up
    -- from it): the row this closing would take away goes back into the batch in its place, with its own
    -- alternate code. A row the batch drops (an agency's, or a sub-bank's own) whose removal would leave a
    -- code without room stays the same way. The batch keys a line by its code too, so a row put back
    -- stands beside another code's line that now bears the same alternate code: neither takes the
    -- other's place.
    -- A line is named by its cod_2; a row of the day kept, by its code and the cod_2 it bears, which
    -- after a rename may name another code now.
    FOR l IN (SELECT j.cod_2, j.motivo, j.clase, j.codigo,
                     IF(j.quita, CONCAT(j.codigo, ' (', j.cod_2, ')'), j.cod_2) AS nombre
                FROM JSON_TABLE(IFNULL(v_sin_margen, '[]'), '$[*]' COLUMNS (
                     n FOR ORDINALITY,
                     cod_2 VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]',
                     motivo VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                     clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                     codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                     quita TINYINT PATH '$[5]')) j
               ORDER BY j.cod_2) DO
      DELETE FROM sistemas_lote
       WHERE sesion = v_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND cod_2 = l.cod_2
         AND clase = l.clase AND cod_agencia = l.codigo;
      INSERT INTO sistemas_lote (sesion, id_sistema, fecha, cod_2, banca, usuario, clase, cod_agencia, cod_banca,
                                 ventas, comision, premios, utilidad, utilidad_total, queda, error_formula, recibido)
      SELECT v_sesion, p_sis, p_dia, h.cod_2, p_banca, p_usuario, 'A', h.cod_agencia, h.cod_banca, h.ventas,
             h.comision, h.premios, h.utilidad, h.utilidad_total, h.queda, h.error_formula, v_ahora
        FROM historico_sistemas_age h
       WHERE l.clase = 'A' AND h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = l.codigo
         AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
      UNION ALL
      SELECT v_sesion, p_sis, p_dia, h.cod_2, p_banca, p_usuario, 'R', h.cod_agencia, h.cod_padre, h.ventas,
             h.comision, h.premios, h.utilidad, h.utilidad_total, h.queda, h.error_formula, v_ahora
        FROM historico_sistemas_rec h
       WHERE l.clase = 'R' AND h.id_sistema = p_sis AND h.fecha = p_dia AND h.cod_agencia = l.codigo
         AND h.origen = 'I' AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca));
      CALL b_auditar('', p_banca, p_usuario,
                     LEFT(CONCAT('his_sistemas_fin ', p_sis, ' ', p_dia, ' ', l.nombre, ' | SIN MARGEN: ', l.motivo),
                          1000));
      SET @ots_sin_margen = LEFT(CONCAT_WS(', ', NULLIF(@ots_sin_margen, ''), l.nombre), 1000);
    END FOR;
  END IF;
  -- A closing of more than 100 agency lines reaches more than 100 codes: it posts its agency lines before
  -- it writes their rows, so each row is written once, with its posting's id.
  SET v_antes = p_lote AND (SELECT 1 FROM sistemas_lote
                             WHERE sesion = v_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca
                               AND clase = 'A' LIMIT 100, 1) IS NOT NULL;
  -- 1. The lines the bank and the banks below it own give way to the batch (a closing) or go (a
  -- deletion). The rolled-up rows are no bank's: step 2 derives them again.
  DELETE FROM historico_sistemas_age
   WHERE id_sistema = p_sis AND fecha = p_dia AND (banca = p_banca OR p_banca = '0001' OR b_subarbol(banca, p_banca));
  DELETE FROM historico_sistemas_rec
   WHERE id_sistema = p_sis AND fecha = p_dia AND origen = 'I'
     AND (banca = p_banca OR p_banca = '0001' OR b_subarbol(banca, p_banca));
  IF v_antes THEN
    -- Step 3 for the agency lines, ahead: the postings it takes back (the bank's own and its banks
    -- below's, and those of the codes whose rows the batch takes over) out, what the accounts held of them kept in ots_delta (see
    -- below), then one posting per line, as step 3 computes it from the row.
    DELETE FROM ots_delta WHERE conexion = CONNECTION_ID();
    INSERT INTO ots_delta (conexion, clase, cod, delta)
    SELECT CONNECTION_ID(), 'A', c.cod_agencia, -SUM(c.monto) FROM cargos_varios c
     WHERE c.tipo_car = p_sis AND c.fecha = p_dia
       AND (c.banca = p_banca OR (c.banca <> '' AND (p_banca = '0001' OR b_subarbol(c.banca, p_banca)))
            OR c.cod_agencia IN (SELECT l.cod_agencia FROM sistemas_lote l
                                  WHERE l.sesion = v_sesion AND l.id_sistema = p_sis AND l.fecha = p_dia
                                    AND l.banca = p_banca AND l.clase = 'A'))
     GROUP BY c.cod_agencia;
    DELETE c FROM cargos_varios c
     WHERE c.tipo_car = p_sis AND c.fecha = p_dia
       AND (c.banca = p_banca OR (c.banca <> '' AND (p_banca = '0001' OR b_subarbol(c.banca, p_banca)))
            OR c.cod_agencia IN (SELECT l.cod_agencia FROM sistemas_lote l
                                  WHERE l.sesion = v_sesion AND l.id_sistema = p_sis AND l.fecha = p_dia
                                    AND l.banca = p_banca AND l.clase = 'A'));
    SET v_id_age = (SELECT IFNULL(MAX(id), 0) FROM cargos_varios);
    CALL ots_postear_lote(v_sesion, p_sis, p_dia, p_banca, p_usuario, v_ahora, v_desc, v_libera);
  END IF;
  IF p_lote THEN
    -- A line for a code whose row a bank below made takes that row over (with its posting, below). Its
    -- posting's id: that of the one just made (many lines), or 0 until step 3 names it: a value of the
    -- same size is written in place, where a NULL made each row grow and move (three times the cost of
    -- the rest of that UPDATE). With its posting made, the row is written once with what that posting
    -- released too (as step 3 records it for a row posted there), not written again for it. Each row is
    -- written in today's tree (the agency's sub-bank of now), which step 2 then reads for no row of the bank.
    -- A posting is found by the index of its system, day and code, which holds its id; its amount is read
    -- (by that id) only for a row whose day is its code's release day.
    INSERT INTO historico_sistemas_age (id_sistema, fecha, cod_agencia, cod_banca, cod_2, ventas, comision, premios,
                                        utilidad, utilidad_total, queda, error_formula, origen, id_cargo, banca,
                                        liberado)
    SELECT l.id_sistema, l.fecha, l.cod_agencia, IFNULL(a.codigo_ban, l.cod_banca), l.cod_2, l.ventas, l.comision,
           l.premios, l.utilidad,
           l.utilidad_total, l.queda, l.error_formula, 'I', IF(v_antes, c.id, 0), p_banca,
           IF(c.id IS NOT NULL AND ((p.dia_queda BETWEEN 1 AND 7 AND DAYOFWEEK(p_dia) = p.dia_queda)
                                    OR (p.dia_queda = 8 AND p_dia = LAST_DAY(p_dia))),
              l.utilidad_total + l.queda - (SELECT m.monto FROM cargos_varios m WHERE m.id = c.id), NULL)
      FROM sistemas_lote l
      LEFT JOIN cargos_varios c ON v_antes AND c.id > v_id_age AND c.tipo_car = p_sis AND c.fecha = p_dia
                               AND c.cod_agencia = l.cod_agencia
      LEFT JOIN porcentaje_sistemas_age p ON v_antes AND v_libera AND p.ide_sistema = p_sis
                                         AND p.cod_agencia = l.cod_agencia
      LEFT JOIN agencias_banca a ON a.codigo_age = l.cod_agencia
     WHERE l.sesion = v_sesion AND l.id_sistema = p_sis AND l.fecha = p_dia AND l.banca = p_banca AND l.clase = 'A'
    ON DUPLICATE KEY UPDATE cod_banca = VALUES(cod_banca), cod_2 = VALUES(cod_2), ventas = VALUES(ventas),
      comision = VALUES(comision), premios = VALUES(premios), utilidad = VALUES(utilidad),
      utilidad_total = VALUES(utilidad_total), queda = VALUES(queda), error_formula = VALUES(error_formula),
      liberado = IF(v_antes AND VALUES(id_cargo) IS NOT NULL, VALUES(liberado), liberado),
      id_cargo = VALUES(id_cargo), banca = VALUES(banca);
    -- A sub-bank's own line replaces its rolled-up row, if it had one (with its posting, below).
    INSERT INTO historico_sistemas_rec (id_sistema, fecha, cod_agencia, cod_padre, niv_ban, cod_2, ventas, comision,
                                        premios, utilidad, utilidad_total, queda, error_formula, origen, banca)
    SELECT id_sistema, fecha, cod_agencia, cod_banca, b_niv_rec(cod_agencia), cod_2, ventas, comision, premios,
           utilidad, utilidad_total, queda, error_formula, 'I', p_banca
      FROM sistemas_lote
     WHERE sesion = v_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND clase = 'R'
    ON DUPLICATE KEY UPDATE cod_padre = VALUES(cod_padre), niv_ban = VALUES(niv_ban), cod_2 = VALUES(cod_2),
      ventas = VALUES(ventas), comision = VALUES(comision), premios = VALUES(premios), utilidad = VALUES(utilidad),
      utilidad_total = VALUES(utilidad_total), queda = VALUES(queda), error_formula = VALUES(error_formula),
      origen = 'I', id_cargo = NULL, banca = VALUES(banca);
  END IF;

  -- 2. Today's tree, then every rolled-up row of the day derived again from the deepest level, from
  -- every line below it whoever closed it, and written where it changed (ots_derivados). The agency rows
  -- of the bank are those step 1 wrote, in today's tree already: only the other banks' rows are read.
  -- The head bank's closing or deletion took every agency row of the day away in step 1: none of
  -- another bank is left to read.
  IF p_banca <> '0001' THEN
    UPDATE historico_sistemas_age h JOIN agencias_banca a ON a.codigo_age = h.cod_agencia
       SET h.cod_banca = a.codigo_ban
     WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.banca <> p_banca AND h.cod_banca <> a.codigo_ban;
  END IF;
  UPDATE historico_sistemas_rec h JOIN datos_banca d ON d.codigo_ban = h.cod_agencia
     SET h.cod_padre = IF(d.codigo_pad = '0001', '', d.codigo_pad), h.niv_ban = b_niv_rec(h.cod_agencia)
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  -- The agency rows summed by their sub-bank once; each level adds these sums and its children's rows.
  -- The working tables hold no row of this connection here (the closing that wrote them emptied them):
  -- nothing is deleted first, so no gap of another connection's rows is locked.
  INSERT INTO ots_sumas_banca (conexion, cod_banca, ventas, comision, premios, utilidad, utilidad_total, error_formula)
  SELECT CONNECTION_ID(), cod_banca, SUM(ventas), SUM(comision), SUM(premios), SUM(utilidad), SUM(utilidad_total),
         MAX(error_formula)
    FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia GROUP BY cod_banca;
  SET v_niv = (SELECT IFNULL(MAX(dist), -1) + 1 FROM arbol_rec);
  SET @ots_precio_banca = p_banca;
  WHILE v_niv >= 1 DO
    CALL ots_derivar_nivel(p_sis, p_dia, v_niv);
    SET v_niv = v_niv - 1;
  END WHILE;
  DELETE FROM ots_sumas_banca WHERE conexion = CONNECTION_ID();
  CALL ots_derivados(p_sis, p_dia, p_banca, p_usuario, v_duenio);

  -- 3. The accounts of the codes in reach: locks, their earlier postings out, one posting per row (the
  -- agency lines of a closing of many already posted, above).
  IF v_antes THEN
    SET v_muchos = 1;
  ELSE
    CALL ots_bloquear_codigos(p_sis, p_dia, p_banca, p_lote, v_codigos);
    SET v_muchos = v_codigos IS NULL OR JSON_LENGTH(v_codigos) > 100;
  END IF;
  IF v_muchos THEN
    -- What each code's accounts held of the day's postings, taken off below (ots_cuentas_cambio), under
    -- this connection's id. A table of the schema, not a temporary one: this runs inside a function,
    -- where a temporary table made in the transaction breaks the binary log at a savepoint's rollback.
    IF NOT v_antes THEN
      DELETE FROM ots_delta WHERE conexion = CONNECTION_ID();
    END IF;
    INSERT INTO ots_delta (conexion, clase, cod, delta)
    SELECT CONNECTION_ID(), c.clase, c.cod, -SUM(c.monto)
      FROM (SELECT 'A' AS clase, cod_agencia AS cod, monto, banca, id FROM cargos_varios
             WHERE tipo_car = p_sis AND fecha = p_dia AND NOT v_antes
            UNION ALL
            SELECT 'R', cod_agencia, monto, banca, id FROM cargos_varios_rec WHERE tipo_car = p_sis AND fecha = p_dia) c
     WHERE c.banca = p_banca OR ots_cargo_toma(p_lote, p_sis, p_dia, c.clase, c.cod, c.banca, p_banca)
        OR (c.clase = 'R' AND EXISTS (SELECT 1 FROM ots_rollup r
                                       WHERE r.conexion = CONNECTION_ID() AND r.cod_agencia = c.cod
                                         AND r.estado IN ('N', 'B') AND (c.banca = '' OR c.id = r.id_viejo)))
     GROUP BY c.clase, c.cod;
  END IF;
  -- The postings this closing or deletion takes back: the bank's own, those of the rows it took over, or
  -- (a deletion) those of the banks below it; and those of the rolled-up rows derived anew. Those of
  -- banks above it stay.
  IF NOT v_antes THEN
    DELETE c FROM cargos_varios c
     WHERE c.tipo_car = p_sis AND c.fecha = p_dia AND (c.banca = p_banca OR ots_cargo_toma(p_lote, p_sis, p_dia, 'A', c.cod_agencia, c.banca, p_banca));
  END IF;
  DELETE c FROM cargos_varios_rec c
   WHERE c.tipo_car = p_sis AND c.fecha = p_dia
     AND (c.banca = p_banca OR ots_cargo_toma(p_lote, p_sis, p_dia, 'R', c.cod_agencia, c.banca, p_banca)
          OR EXISTS (SELECT 1 FROM ots_rollup r
                      WHERE r.conexion = CONNECTION_ID() AND r.cod_agencia = c.cod_agencia AND r.estado IN ('N', 'B')
                        AND (c.banca = '' OR c.id = r.id_viejo)));
  SET v_id_rec = (SELECT IFNULL(MAX(id), 0) FROM cargos_varios_rec);
  -- The rows the bank owns are the batch's lines (a closing) or none (a deletion): the agencies' postings
  -- are the batch's (ots_postear_lote), the batch then goes. The queda released is looked for only on a
  -- code's release day (ots_dia_libera, written out).
  IF NOT v_antes THEN
    SET v_id_age = (SELECT IFNULL(MAX(id), 0) FROM cargos_varios);
    IF p_lote THEN
      CALL ots_postear_lote(v_sesion, p_sis, p_dia, p_banca, p_usuario, v_ahora, v_desc, v_libera);
    END IF;
  END IF;
  IF p_lote THEN
    DELETE FROM sistemas_lote
     WHERE sesion = v_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca;
  END IF;
  -- The sub-banks' own lines of the bank, then the rolled-up rows derived anew that lie below the
  -- system's owner: one posting each, the latter by no bank ('').
  INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
  SELECT h.cod_agencia, p_dia, v_ahora, p_banca, p_usuario, p_sis,
         h.utilidad_total + h.queda
           - IF((p.dia_queda BETWEEN 1 AND 7 AND DAYOFWEEK(p_dia) = p.dia_queda)
                OR (p.dia_queda = 8 AND p_dia = LAST_DAY(p_dia)),
                ots_liberado(p_sis, 'R', h.cod_agencia, p_dia, h.queda), 0), v_desc
    FROM historico_sistemas_rec h
    LEFT JOIN porcentaje_sistemas_rec p ON p.ide_sistema = p_sis AND p.cod_agencia = h.cod_agencia
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'I' AND h.banca = p_banca
   ORDER BY h.cod_agencia;
  INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
  SELECT cod_agencia, p_dia, v_ahora, '', p_usuario, p_sis, monto, v_desc
    FROM ots_rollup WHERE conexion = CONNECTION_ID() AND estado = 'N' AND posteable
   ORDER BY cod_agencia;
  -- Every row the bank owns names its posting, and so does every rolled-up row posted anew.
  IF NOT v_antes THEN
    UPDATE historico_sistemas_age h JOIN cargos_varios c
        ON c.id > v_id_age AND c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = h.cod_agencia
       SET h.id_cargo = c.id
     WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.banca = p_banca;
  END IF;
  UPDATE historico_sistemas_rec h JOIN cargos_varios_rec c
      ON c.id > v_id_rec AND c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = h.cod_agencia
     SET h.id_cargo = c.id
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  -- Each row posted now records what its posting released: NULL off its code's release day (by the
  -- dia_queda of now, as the posting read it), else the amount. A later release counts from it. (The
  -- agency rows of a closing of many lines were written with it, their postings made first.)
  IF NOT v_antes THEN
    UPDATE historico_sistemas_age h
      JOIN cargos_varios c ON c.id = h.id_cargo AND c.id > v_id_age
      LEFT JOIN porcentaje_sistemas_age p ON p.ide_sistema = p_sis AND p.cod_agencia = h.cod_agencia
       SET h.liberado = IF(ots_dia_libera(p_dia, IFNULL(p.dia_queda, 0)), h.utilidad_total + h.queda - c.monto, NULL)
     WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  END IF;
  UPDATE historico_sistemas_rec h
    JOIN cargos_varios_rec c ON c.id = h.id_cargo AND c.id > v_id_rec
    LEFT JOIN porcentaje_sistemas_rec p ON p.ide_sistema = p_sis AND p.cod_agencia = h.cod_agencia
     SET h.liberado = IF(ots_dia_libera(p_dia, IFNULL(p.dia_queda, 0)), h.utilidad_total + h.queda - c.monto, NULL)
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  -- A row of the batch left without a posting (none is: each is in reach) names none.
  IF NOT v_antes THEN
    UPDATE historico_sistemas_age SET id_cargo = NULL WHERE id_sistema = p_sis AND fecha = p_dia AND id_cargo = 0;
  END IF;
  -- Many codes: their day rows move by what their postings changed, in one pass (their locks are
  -- every code's).
  IF v_muchos THEN
    -- The postings just made (one per code) are those above the ids read before them.
    CALL ots_cuentas_cambio(p_dia, p_sis, v_id_age, v_id_rec);
  ELSE
    CALL ots_por_codigo(v_codigos, p_dia, 1);
  END IF;
  -- 5. The release days after the day whose release counts its queda follow its rows.
  CALL ots_liberar_despues(p_sis, p_dia);
  DELETE FROM ots_rollup WHERE conexion = CONNECTION_ID();
END$$

CREATE OR REPLACE PROCEDURE ots_cerrar(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_resumen TEXT, IN p_usuario TEXT,
                                       IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  CALL ots_rehacer_dia(p_sis, p_dia, p_banca, p_usuario, 1);
  -- Dated by the bank's clock, as the closing's postings are. The summary the console composed is kept
  -- as one clean line of at most 2,000 characters.
  INSERT INTO cierres_sistemas (ide_sistema, fecha, banca, fecha_eje, quien, resumen)
  VALUES (p_sis, p_dia, p_banca, TIMESTAMP(hoy(), ahora()), p_usuario, b_texto_limpio(p_resumen, 2000))
  ON DUPLICATE KEY UPDATE fecha_eje = VALUES(fecha_eje), quien = VALUES(quien), resumen = VALUES(resumen);
  -- The closings of the banks below it went with their lines.
  DELETE FROM cierres_sistemas
   WHERE ide_sistema = p_sis AND fecha = p_dia AND banca <> p_banca AND (p_banca = '0001' OR b_subarbol(banca, p_banca));
  DELETE FROM sistemas_sin_codigo
   WHERE id_sistema = p_sis AND fecha = p_dia AND banca <> p_banca AND (p_banca = '0001' OR b_subarbol(banca, p_banca));
END$$

CREATE OR REPLACE PROCEDURE ots_borrar(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  CALL ots_rehacer_dia(p_sis, p_dia, p_banca, '', 0);
  DELETE FROM sistemas_sin_codigo
   WHERE id_sistema = p_sis AND fecha = p_dia AND (p_banca = '0001' OR b_subarbol(banca, p_banca));
  DELETE FROM cierres_sistemas
   WHERE ide_sistema = p_sis AND fecha = p_dia AND (p_banca = '0001' OR b_subarbol(banca, p_banca));
END$$

-- Nothing is locked before the session, the identity and the system are checked: a connection of any
-- account that is no signed-in user of the bank takes no lock row. The day's row of bloqueos is then
-- taken through b_bloqueo, whose snapshot check stops a closing that waited for another one of the same
-- system and day (the console runs it again, and it then reads what that one committed): so closings at
-- once end as if they had run one after the other. ots_rehacer_dia takes every code's 'acc:' row next.
CREATE OR REPLACE FUNCTION his_sistemas_fin(p_fecha TEXT, p_sis TEXT, p_resumen LONGTEXT, p_modo TEXT, p_usuario TEXT,
                                            p_banca TEXT, p_token TEXT)
  RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_modo VARCHAR(5) DEFAULT UPPER(TRIM(IFNULL(p_modo, '')));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_sesion_ok TINYINT DEFAULT 0;
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_dia DATE;
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE v_corto VARCHAR(200);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_fin ', IFNULL(p_modo, ''), ' ', IFNULL(p_sis, ''), ' ',
                                           IFNULL(p_fecha, ''), ' ', IFNULL(p_resumen, '')), 1000);
  IF b_sesion_ok('his_sistemas_fin', IF(v_modo = 'E', 88, 85)) <> '' THEN
    SET v_err = b_sesion_ok('his_sistemas_fin', IF(v_modo = 'E', 88, 85));
  ELSEIF v_modo NOT IN ('A', 'E') THEN
    SET v_err = 'Modo invalido';
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, p_token, NULL, IF(v_modo = 'E', 88, 85));
    SET v_sesion_ok = 1, v_sesion = ots_lote_sesion();
  END IF;
  SET @acc_fuera_codigos = '', @ots_rechazo = '';
  IF v_err = '' AND NOT ots_sistema_ok(p_sis, p_banca) THEN
    SET v_err = 'El sistema no existe';
  END IF;
  IF v_err = '' THEN
    SET v_sis = CAST(p_sis AS UNSIGNED), v_dia = b_pre_fecha(p_fecha);
    IF v_dia IS NOT NULL THEN
      CALL b_bloqueo(CONCAT('sis:', v_sis, ':', v_dia));
    END IF;
    IF v_dia IS NULL THEN
      SET v_err = 'Fecha invalida';
    ELSEIF ots_cerrado_arriba(v_sis, v_dia, p_banca) IS NOT NULL THEN
      -- A day a bank above closed is closed for the banks below it: nothing of theirs moves it.
      SET v_err = ots_cerrado_texto(ots_cerrado_arriba(v_sis, v_dia, p_banca));
    ELSEIF v_modo = 'E' AND NOT EXISTS (SELECT 1 FROM cierres_sistemas WHERE ide_sistema = v_sis AND fecha = v_dia) THEN
      SET v_err = 'No existe el cierre';
    ELSEIF v_modo = 'E' AND NOT EXISTS (SELECT 1 FROM cierres_sistemas WHERE ide_sistema = v_sis AND fecha = v_dia
                                          AND (p_banca = '0001' OR b_subarbol(banca, p_banca))) THEN
      -- A closing goes only through the bank that made it or one above that one.
      SET v_err = IFNULL((SELECT acc_quien_texto(banca)
                            FROM cierres_sistemas WHERE ide_sistema = v_sis AND fecha = v_dia
                             AND acc_banca_superior(p_banca, banca) ORDER BY banca LIMIT 1),
                          'El cierre es de una banca fuera de su red');
    ELSEIF v_dia < b_usu_dia_cargo(p_usuario, p_banca) THEN
      SET v_err = 'La fecha es anterior a la permitida para cargos';
    ELSEIF v_modo = 'A' AND v_dia > hoy() THEN
      SET v_err = 'No puede cerrar dias futuros';
    ELSEIF v_modo = 'A' AND NOT EXISTS (SELECT 1 FROM sistemas_lote WHERE sesion = v_sesion AND id_sistema = v_sis
                                                                      AND fecha = v_dia AND banca = p_banca) THEN
      SET v_err = 'No hay lineas importadas para ese dia';
    ELSEIF v_modo = 'A' AND EXISTS (SELECT 1 FROM sistemas_lote
                                     WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia
                                       AND banca = p_banca AND p_banca <> '0001'
                                       AND NOT ots_en_red(clase, cod_agencia, p_banca)) THEN
      SET v_err = 'Hay lineas importadas de codigos fuera de su red';
    ELSEIF v_modo = 'A' AND p_banca <> '0001' THEN
      -- A bank above may have closed a line's code and day since it was sent.
      SET v_err = IFNULL((SELECT ots_tomada_texto(cod_2, ots_tomada(v_sis, v_dia, clase, cod_agencia, p_banca))
                            FROM sistemas_lote
                           WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia AND banca = p_banca
                             AND ots_tomada(v_sis, v_dia, clase, cod_agencia, p_banca) IS NOT NULL
                           ORDER BY cod_2 LIMIT 1), '');
    END IF;
    -- A change of a code's retention whose next release a bank above closed would post that release again.
    IF v_err = '' THEN
      SET v_err = ots_libera_arriba_texto(v_sesion, v_sis, v_dia, p_banca, v_modo = 'A');
    END IF;
    IF v_err = '' AND v_modo = 'A' AND ots_fuera_rechazada(v_sesion, v_sis, v_dia, p_banca) IS NOT NULL THEN
      SET v_err = LEFT(CONCAT('Hay lineas rechazadas que no se acepto dejar fuera: ',
                              ots_fuera_rechazada(v_sesion, v_sis, v_dia, p_banca)), 200);
    END IF;
    -- A call of lines refused whole left the batch without its lines: the day would close partial.
    IF v_err = '' AND v_modo = 'A' AND ots_lote_roto(v_sesion, v_sis, v_dia, p_banca) THEN
      SET v_err = 'Una llamada de lineas de esta importacion fue rechazada entera: importe el dia de nuevo';
    END IF;
    -- A deletion drops every row of the bank's sub-tree: judged as a closing of no lines by the margin
    -- rule (ots_margen_lote, with no batch), holding the lock rows ots_rehacer_dia takes, in its order.
    -- One whose removal would leave a code without room refuses the deletion, naming the code.
    IF v_err = '' AND v_modo = 'E' THEN
      CALL ots_bloquear_liberacion(v_sis, v_dia);
      CALL acc_bloquear(NULL);
      -- The refusal names the code left without room or out of range (a sub-bank above, maybe).
      SELECT JSON_VALUE(ots_margen_lote(v_sis, v_dia, p_banca, NULL, NULL, 1), '$[0][1]') INTO v_corto;
      IF v_corto IS NOT NULL THEN
        SET v_err = LEFT(CONCAT('No se puede eliminar el cierre: ', v_corto), 200);
      END IF;
    END IF;
  END IF;
  IF v_err <> '' THEN
    -- A refused closing leaves nothing of its import behind.
    IF v_modo = 'A' AND v_sesion_ok AND v_sis IS NOT NULL AND v_dia IS NOT NULL THEN
      DELETE FROM sistemas_lote WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia AND banca = p_banca;
      DELETE FROM sistemas_lote_fuera
       WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia AND banca = p_banca;
      DELETE FROM sistemas_fuera_auditoria
       WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia AND banca = p_banca AND id_auditoria IS NULL;
    END IF;
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    -- The refusal in words, for the console to show (a deletion's names the code it would carry out).
    SET @ots_rechazo = v_err;
    CALL b_vigia_desmarcar();
    RETURN '0';
  END IF;
  IF v_modo = 'A' THEN
    -- The lines left out and those whose formulas divided by zero audited first, before the closing
    -- takes any code's 'acc:' row: the lines left out were prepared in a transaction of their own
    -- (his_sistemas_fuera_auditar), and only their tie to the closing's row is written here, so the
    -- accounts are held for the lines the closing posts, never for those it leaves out.
    CALL ots_fuera_cerrar(v_sesion, v_sis, v_dia, p_banca, p_usuario);
    -- The summary is kept to its first 2,000 characters (ots_cerrar): any length is taken.
    CALL ots_cerrar(v_sis, v_dia, LEFT(p_resumen, 8000), p_usuario, p_banca);
  ELSE
    CALL ots_borrar(v_sis, v_dia, p_banca);
  END IF;
  CALL b_auditar('', p_banca, p_usuario, v_texto);
  CALL b_vigia_desmarcar();
  RETURN IF(v_modo = 'A', '1', '3');
END$$

DELIMITER ;
