-- The sales history of a day: historico_ganancias (one row per agency and lottery) and
-- historico_ganancias_rec (one row per sub-bank and lottery). Nothing else writes those two tables:
-- the day close, the settlement of a result on a closed day and the re-settlement all call
-- b_historia_dia, which rebuilds the rows of a day for a set of agencies and lotteries in a few
-- set-based statements over the lines' classification columns (no function per line, no loop per
-- agency).
--
-- Internal (called from other routines; it neither commits nor prepares, and creates no table, so a
-- stored function may call it inside its statement's transaction):
--
--   b_historia_foto(d)   the snapshot of day d, taken once: arbol_dia (every sub-bank but '0001' with
--                        its parent, '' under the head bank, its level and its premia mode),
--                        arbol_dia_agencias (each agency's owner) and valores_rec_dia (each sub-bank's
--                        rates and factors per lottery: the row that applies to it, its own or the
--                        nearest ancestor's, valores_rec_vigentes). Rows already there are kept, so a
--                        day keeps the tree it was first built with; a sub-bank or agency created
--                        since, or a lottery a sub-bank had no row for, is added.
--   b_historia_dia(d, L, agencies, current)
--                        rebuilds the rows of day d for lottery L (NULL: every lottery) and the agencies
--                        of the JSON array `agencies` (NULL: every agency), then the rows of every
--                        sub-bank above those agencies in d's snapshot. current = 0 keeps the rates
--                        stored on an agency row (a new row takes the agency's current ones) and the
--                        sub-banks' snapshot values; current = 1 takes the current rates of the
--                        agencies and the current values and premia modes of the sub-banks, and
--                        stores them.
--
-- Agency row (d, a, L), from the counted lines (non-annulled line of a non-annulled ticket, invalid
-- and raffle lines included) of ren_tickets and historico_ren_tickets, and the prize rows of
-- premios_agencia, paid or not:
--   brutas B, brutas_ter Bt (ter-family lines), b2/b3/b4 (lines of one or two, three, four digits);
--   premios P, premios_ter (prizes of ter-family plays), p2/p3/p4;
--   pct_tri/pct_ter/pct_gan the rates used (porcentaje_agencia, else the row that applies to the
--   owner in valores_rec_vigentes: its own, else the nearest ancestor's, else the head bank's
--   template; 0 only with no row anywhere); C = ROUND((B-Bt)*pct_tri/100 + Bt*pct_ter/100, 2);
--   netas = B - C;
--   U = netas - P; G = ROUND(U*pct_gan/100, 2); utilidad = U - G.
-- Sub-bank row (d, R, L), from the agency rows of R's whole sub-tree and R's own values, by R's
-- premia mode: C_R is the sum of the agencies' commissions in modes '0' and '3', R's rates on B_R and
-- Bt_R in '1' and '2'; P_R is the sum of the agencies' prizes, except in '2', where each prize row is
-- priced again with R's factor of its play; G_R is the sum of the agencies' shares in '0', else
-- ROUND(U_R*valor_gan/100, 2); netas = B_R - C_R, utilidad = U_R - G_R. premios_ter and p2..p4
-- follow P_R. cod_padre is the parent ('' under the head bank), niv_ban the level, modo the mode.
--
-- The lines are read by day first and their ticket by its key (STRAIGHT_JOIN): left to itself the
-- optimizer walks every ticket and then each agency's whole day of lines. The lines still in
-- ren_tickets are read through its day index: a day being closed has just left that table, and its
-- statistics, still counting the day there, would send the server through today's lines.
DELIMITER $$

-- The family and digit count of a prize's play (the classification of its line: an approximation
-- is a triple's, a reversed pair a pair's).
CREATE OR REPLACE FUNCTION b_premio_ter(p_tipo SMALLINT) RETURNS TINYINT
  DETERMINISTIC NO SQL
  RETURN IFNULL(p_tipo IN (2, 3, 4, 9, 10, 15), 0)$$

CREATE OR REPLACE FUNCTION b_premio_cifras(p_tipo SMALLINT) RETURNS TINYINT
  DETERMINISTIC NO SQL
  RETURN CASE WHEN p_tipo IN (2, 3, 4, 9, 10, 15) THEN 2
              WHEN p_tipo IN (1, 5, 6) THEN 3
              WHEN p_tipo IN (7, 8, 11, 12) THEN 4
              ELSE NULL END$$

CREATE OR REPLACE PROCEDURE b_historia_foto(IN p_fecha DATE)
  MODIFIES SQL DATA
BEGIN
  INSERT IGNORE INTO arbol_dia (fecha, codigo_ban, codigo_pad, nivel, modo_premia)
    SELECT p_fecha, b.codigo_ban, IF(b.codigo_pad IN ('', '0001'), '', b.codigo_pad),
           GREATEST(b_niv_rec(b.codigo_ban), 1),
           IF(b.porcentaje_2_ban IN ('0', '1', '2', '3'), b.porcentaje_2_ban, '2')
      FROM datos_banca b
     WHERE b.codigo_ban <> '0001';
  INSERT IGNORE INTO arbol_dia_agencias (fecha, codigo_age, codigo_ban)
    SELECT p_fecha, codigo_age, codigo_ban FROM agencias_banca;
  INSERT IGNORE INTO valores_rec_dia (fecha, codigo_ban, codigo_lot, valor_por, valor_por_ter, valor_gan,
                                      valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri,
                                      valor_vol_tri, valor_vol_ter, valor_esq_ter)
    SELECT p_fecha, r.codigo_ban, r.codigo_lot, r.valor_por, r.valor_por_ter, r.valor_gan,
           r.valor_tri, r.valor_ter, r.valor_pun, r.valor_arr, r.valor_apr_tri,
           r.valor_vol_tri, r.valor_vol_ter, r.valor_esq_ter
      FROM valores_rec_vigentes r JOIN arbol_dia a ON a.fecha = p_fecha AND a.codigo_ban = r.codigo_ban;
END$$

CREATE OR REPLACE PROCEDURE b_historia_dia(IN p_fecha DATE, IN p_loteria VARCHAR(40), IN p_agencias LONGTEXT,
                                           IN p_tasas_actuales TINYINT)
  MODIFIES SQL DATA
BEGIN
  -- Rows of the scope still holding this mark after the rebuild have no line and no prize left.
  DECLARE k_marca DECIMAL(14,2) DEFAULT -999999999999.99;
  DECLARE v_actuales TINYINT DEFAULT IFNULL(p_tasas_actuales, 0) <> 0;
  DECLARE v_todas TINYINT DEFAULT p_agencias IS NULL;

  IF p_fecha IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Fecha invalida';
  END IF;
  IF NOT v_todas AND NOT JSON_VALID(p_agencias) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Lista de agencias invalida';
  END IF;
  -- Not while another connection's close hands the day's lines from one table to the other.
  CALL b_cierre_en_curso(p_fecha);
  CALL b_historia_foto(p_fecha);

  -- Agency rows.
  UPDATE historico_ganancias SET brutas = k_marca
   WHERE fecha = p_fecha AND (p_loteria IS NULL OR cod_loteria = p_loteria)
     AND (v_todas OR cod_agencia IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                       COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j));

  -- The groups are summed within the server's own limit for in-memory temporary tables: a limit of
  -- 1 GB set on this statement made the server hold 430 MB for one lottery's rebuild and 730 MB for a
  -- late result (it sizes a temporary table's memory by the limit, not by its rows), and was no
  -- faster. A day's groups beyond the limit (some 70,000 at the benchmarks' full size) go to a table
  -- on disk.
  -- Each source is summed on its own (the lines of either table, the prize rows) and its groups go
  -- straight into the rows, not through a second grouping of them all: a group whose row this statement
  -- already wrote (its key came from another source) adds to it, a row of the scope still marked takes
  -- its figures. netas and utilidad are written with the row (C, U and G of the header), from the rates
  -- it keeps: a new row's from the SELECT, a row met again in ON DUPLICATE KEY UPDATE, whose assignments
  -- run in order (the mark on brutas is read before brutas is set, netas after the figures).
  INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, brutas_ter, b2, b3, b4,
                                   premios, premios_ter, p2, p3, p4, pct_tri, pct_ter, pct_gan, netas, utilidad)
  SELECT p_fecha, f.cod_agencia, f.cod_banca, f.cod_loteria, f.b, f.bt, f.b2, f.b3, f.b4,
         f.p, f.pt, f.p2, f.p3, f.p4, f.tri, f.ter, f.gan,
         f.b - f.c, (f.b - f.c - f.p) - ROUND((f.b - f.c - f.p) * f.gan / 100, 2)
    FROM (SELECT k.*, ROUND((k.b - k.bt) * k.tri / 100 + k.bt * k.ter / 100, 2) AS c
    FROM (SELECT s.cod_agencia, IFNULL(ag.codigo_ban, '') AS cod_banca, s.cod_loteria, s.b, s.bt, s.b2, s.b3, s.b4,
         s.p, s.pt, s.p2, s.p3, s.p4,
         CAST(COALESCE(pa.valor_por, pr.valor_por, 0) AS DECIMAL(6,2)) AS tri,
         CAST(COALESCE(pa.valor_por_ter, pr.valor_por_ter, 0) AS DECIMAL(6,2)) AS ter,
         CAST(COALESCE(pa.valor_gan, pr.valor_gan, 0) AS DECIMAL(6,2)) AS gan
    FROM (SELECT r.cod_agencia, r.cod_loteria, SUM(r.monto) AS b, SUM(IF(r.familia = 'ter', r.monto, 0)) AS bt,
                         SUM(IF(r.cifras <= 2, r.monto, 0)) AS b2, SUM(IF(r.cifras = 3, r.monto, 0)) AS b3,
                         SUM(IF(r.cifras = 4, r.monto, 0)) AS b4, 0 AS p, 0 AS pt, 0 AS p2, 0 AS p3, 0 AS p4,
                         -- The owner whose values apply, a column of its own so that the values are found
                         -- by key (in each source: the groups are not grouped again).
                         (SELECT IF(IFNULL(MAX(o.codigo_ban), '') = '', '0001', MAX(o.codigo_ban)) FROM arbol_dia_agencias o
                           WHERE o.fecha = p_fecha AND o.codigo_age = r.cod_agencia) AS duenno
                    FROM ren_tickets r FORCE INDEX (PRIMARY)
                    STRAIGHT_JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket
                   WHERE r.fecha = p_fecha AND r.anulado = 'N' AND t.anulado = 'N'
                     AND (p_loteria IS NULL OR r.cod_loteria = p_loteria)
                     AND (v_todas OR r.cod_agencia IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                                         COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j))
                   GROUP BY r.cod_agencia, r.cod_loteria
                  UNION ALL
                  SELECT r.cod_agencia, r.cod_loteria, SUM(r.monto), SUM(IF(r.familia = 'ter', r.monto, 0)),
                         SUM(IF(r.cifras <= 2, r.monto, 0)), SUM(IF(r.cifras = 3, r.monto, 0)),
                         SUM(IF(r.cifras = 4, r.monto, 0)), 0, 0, 0, 0, 0,
                         (SELECT IF(IFNULL(MAX(o.codigo_ban), '') = '', '0001', MAX(o.codigo_ban)) FROM arbol_dia_agencias o
                           WHERE o.fecha = p_fecha AND o.codigo_age = r.cod_agencia) AS duenno
                    FROM historico_ren_tickets r
                    STRAIGHT_JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket
                   WHERE r.fecha = p_fecha AND r.anulado = 'N' AND t.anulado = 'N'
                     AND (p_loteria IS NULL OR r.cod_loteria = p_loteria)
                     AND (v_todas OR r.cod_agencia IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                                         COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j))
                   GROUP BY r.cod_agencia, r.cod_loteria
                  UNION ALL
                  SELECT p.codigo_age, p.cod_loteria, 0, 0, 0, 0, 0, SUM(p.valor_pre),
                         SUM(IF(b_premio_ter(p.tipo), p.valor_pre, 0)),
                         SUM(IF(b_premio_cifras(p.tipo) = 2, p.valor_pre, 0)),
                         SUM(IF(b_premio_cifras(p.tipo) = 3, p.valor_pre, 0)),
                         SUM(IF(b_premio_cifras(p.tipo) = 4, p.valor_pre, 0)),
                         (SELECT IF(IFNULL(MAX(o.codigo_ban), '') = '', '0001', MAX(o.codigo_ban)) FROM arbol_dia_agencias o
                           WHERE o.fecha = p_fecha AND o.codigo_age = p.codigo_age) AS duenno
                    FROM premios_agencia p
                   WHERE p.fecha = p_fecha AND (p_loteria IS NULL OR p.cod_loteria = p_loteria)
                     AND (v_todas OR p.codigo_age IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                                        COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j))
                   GROUP BY p.codigo_age, p.cod_loteria) s
    LEFT JOIN arbol_dia_agencias ag ON ag.fecha = p_fecha AND ag.codigo_age = s.cod_agencia
    LEFT JOIN porcentaje_agencia pa ON pa.codigo_age = s.cod_agencia AND pa.codigo_lot = s.cod_loteria
    LEFT JOIN valores_rec_vigentes pr ON pr.codigo_ban = s.duenno AND pr.codigo_lot = s.cod_loteria) k) f
  -- (The row's columns by the table's name: the SELECT has columns b2 .. p4 of its own.)
  ON DUPLICATE KEY UPDATE
    brutas_ter = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.brutas_ter) + VALUES(brutas_ter),
    b2 = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.b2) + VALUES(b2),
    b3 = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.b3) + VALUES(b3),
    b4 = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.b4) + VALUES(b4),
    premios = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.premios) + VALUES(premios),
    premios_ter = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.premios_ter) + VALUES(premios_ter),
    p2 = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.p2) + VALUES(p2),
    p3 = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.p3) + VALUES(p3),
    p4 = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.p4) + VALUES(p4),
    brutas = IF(historico_ganancias.brutas = k_marca, 0, historico_ganancias.brutas) + VALUES(brutas),
    cod_banca = VALUES(cod_banca),
    pct_tri = IF(v_actuales, VALUES(pct_tri), historico_ganancias.pct_tri),
    pct_ter = IF(v_actuales, VALUES(pct_ter), historico_ganancias.pct_ter),
    pct_gan = IF(v_actuales, VALUES(pct_gan), historico_ganancias.pct_gan),
    netas = historico_ganancias.brutas
            - ROUND((historico_ganancias.brutas - historico_ganancias.brutas_ter) * historico_ganancias.pct_tri / 100
                    + historico_ganancias.brutas_ter * historico_ganancias.pct_ter / 100, 2),
    utilidad = (historico_ganancias.netas - historico_ganancias.premios)
               - ROUND((historico_ganancias.netas - historico_ganancias.premios) * historico_ganancias.pct_gan / 100, 2);

  DELETE FROM historico_ganancias WHERE fecha = p_fecha AND brutas = k_marca;

  -- Current values of the sub-banks above the scope, when asked for.
  IF v_actuales THEN
    UPDATE arbol_dia a JOIN datos_banca b ON b.codigo_ban = a.codigo_ban
       SET a.modo_premia = IF(b.porcentaje_2_ban IN ('0', '1', '2', '3'), b.porcentaje_2_ban, '2')
     WHERE a.fecha = p_fecha
       AND a.codigo_ban IN (
         WITH RECURSIVE sube (codigo_age, codigo_ban) AS (
           SELECT codigo_age, codigo_ban FROM arbol_dia_agencias
            WHERE fecha = p_fecha
              AND (v_todas OR codigo_age IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                               COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j))
           UNION
           SELECT s.codigo_age, d.codigo_pad FROM sube s
             JOIN arbol_dia d ON d.fecha = p_fecha AND d.codigo_ban = s.codigo_ban
            WHERE d.codigo_pad <> '')
         SELECT codigo_ban FROM sube);
    DELETE v FROM valores_rec_dia v
     WHERE v.fecha = p_fecha AND (p_loteria IS NULL OR v.codigo_lot = p_loteria)
       AND v.codigo_ban IN (
         WITH RECURSIVE sube (codigo_age, codigo_ban) AS (
           SELECT codigo_age, codigo_ban FROM arbol_dia_agencias
            WHERE fecha = p_fecha
              AND (v_todas OR codigo_age IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                               COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j))
           UNION
           SELECT s.codigo_age, d.codigo_pad FROM sube s
             JOIN arbol_dia d ON d.fecha = p_fecha AND d.codigo_ban = s.codigo_ban
            WHERE d.codigo_pad <> '')
         SELECT codigo_ban FROM sube);
    INSERT IGNORE INTO valores_rec_dia (fecha, codigo_ban, codigo_lot, valor_por, valor_por_ter, valor_gan,
                                        valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri,
                                        valor_vol_tri, valor_vol_ter, valor_esq_ter)
      SELECT p_fecha, r.codigo_ban, r.codigo_lot, r.valor_por, r.valor_por_ter, r.valor_gan,
             r.valor_tri, r.valor_ter, r.valor_pun, r.valor_arr, r.valor_apr_tri,
             r.valor_vol_tri, r.valor_vol_ter, r.valor_esq_ter
        FROM valores_rec_vigentes r JOIN arbol_dia a ON a.fecha = p_fecha AND a.codigo_ban = r.codigo_ban
       WHERE p_loteria IS NULL OR r.codigo_lot = p_loteria;
  END IF;

  -- Sub-bank rows: every sub-bank above an agency of the scope.
  UPDATE historico_ganancias_rec SET brutas = k_marca
   WHERE fecha = p_fecha AND (p_loteria IS NULL OR cod_loteria = p_loteria)
     AND (v_todas OR cod_agencia IN (
           WITH RECURSIVE sube (codigo_age, codigo_ban) AS (
             SELECT codigo_age, codigo_ban FROM arbol_dia_agencias
              WHERE fecha = p_fecha
                AND codigo_age IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                     COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j)
             UNION
             SELECT s.codigo_age, d.codigo_pad FROM sube s
               JOIN arbol_dia d ON d.fecha = p_fecha AND d.codigo_ban = s.codigo_ban
              WHERE d.codigo_pad <> '')
           SELECT codigo_ban FROM sube));

  INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, brutas_ter,
                                       b2, b3, b4, netas, premios, premios_ter, p2, p3, p4, utilidad,
                                       pct_tri, pct_ter, pct_gan, modo)
  WITH RECURSIVE sube (codigo_age, codigo_ban) AS (
         SELECT codigo_age, codigo_ban FROM arbol_dia_agencias WHERE fecha = p_fecha
         UNION
         SELECT s.codigo_age, d.codigo_pad FROM sube s
           JOIN arbol_dia d ON d.fecha = p_fecha AND d.codigo_ban = s.codigo_ban
          WHERE d.codigo_pad <> ''),
       alcance AS (
         SELECT DISTINCT codigo_ban FROM sube
          WHERE v_todas OR codigo_age IN (SELECT j.codigo FROM JSON_TABLE(p_agencias, '$[*]'
                                            COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j)),
       -- The agency rows summed by their owner in the snapshot first, and those sums then by every
       -- sub-bank at or above the owner: a few thousand rows climb the tree, not every agency row.
       duenos AS (
         SELECT o.codigo_ban AS dueno, h.cod_loteria AS lot, SUM(h.brutas) AS b, SUM(h.brutas_ter) AS bt,
                SUM(h.b2) AS b2, SUM(h.b3) AS b3, SUM(h.b4) AS b4, SUM(h.brutas - h.netas) AS c,
                SUM(h.premios) AS p, SUM(h.premios_ter) AS pt, SUM(h.p2) AS p2, SUM(h.p3) AS p3, SUM(h.p4) AS p4,
                SUM(h.netas - h.premios - h.utilidad) AS g
           FROM historico_ganancias h
           JOIN arbol_dia_agencias o ON o.fecha = p_fecha AND o.codigo_age = h.cod_agencia
          WHERE h.fecha = p_fecha AND (p_loteria IS NULL OR h.cod_loteria = p_loteria)
          GROUP BY o.codigo_ban, h.cod_loteria),
       arriba (dueno, codigo_ban) AS (
         SELECT DISTINCT codigo_ban, codigo_ban FROM arbol_dia_agencias WHERE fecha = p_fecha
         UNION
         SELECT a.dueno, d.codigo_pad FROM arriba a
           JOIN arbol_dia d ON d.fecha = p_fecha AND d.codigo_ban = a.codigo_ban
          WHERE d.codigo_pad <> ''),
       suma AS (
         SELECT a.codigo_ban AS rec, u.lot, SUM(u.b) AS b, SUM(u.bt) AS bt, SUM(u.b2) AS b2, SUM(u.b3) AS b3,
                SUM(u.b4) AS b4, SUM(u.c) AS c, SUM(u.p) AS p, SUM(u.pt) AS pt, SUM(u.p2) AS p2, SUM(u.p3) AS p3,
                SUM(u.p4) AS p4, SUM(u.g) AS g
           FROM duenos u
           JOIN arriba a ON a.dueno = u.dueno
          WHERE a.codigo_ban IN (SELECT codigo_ban FROM alcance)
          GROUP BY a.codigo_ban, u.lot),
       -- Mode '2': each prize row of the sub-tree priced with the sub-bank's factor of its play.
       propios AS (
         SELECT x.rec, x.lot, SUM(x.v) AS p, SUM(IF(b_premio_ter(x.tipo), x.v, 0)) AS pt,
                SUM(IF(b_premio_cifras(x.tipo) = 2, x.v, 0)) AS p2, SUM(IF(b_premio_cifras(x.tipo) = 3, x.v, 0)) AS p3,
                SUM(IF(b_premio_cifras(x.tipo) = 4, x.v, 0)) AS p4
           FROM (SELECT s.codigo_ban AS rec, p.cod_loteria AS lot, p.tipo,
                        ROUND(p.monto * IFNULL(CASE p.tipo
                          WHEN 1 THEN v.valor_tri WHEN 13 THEN v.valor_tri
                          WHEN 5 THEN v.valor_apr_tri
                          WHEN 2 THEN v.valor_ter WHEN 9 THEN v.valor_ter WHEN 10 THEN v.valor_ter
                          WHEN 3 THEN v.valor_pun WHEN 15 THEN v.valor_pun
                          WHEN 4 THEN v.valor_arr
                          WHEN 6 THEN v.valor_vol_tri
                          WHEN 7 THEN v.valor_vol_ter WHEN 12 THEN v.valor_vol_ter
                          WHEN 8 THEN v.valor_esq_ter WHEN 11 THEN v.valor_esq_ter WHEN 14 THEN v.valor_esq_ter
                          ELSE 0 END, 0), 2) AS v
                   FROM premios_agencia p
                   JOIN sube s ON s.codigo_age = p.codigo_age
                   JOIN arbol_dia m ON m.fecha = p_fecha AND m.codigo_ban = s.codigo_ban AND m.modo_premia = '2'
                   LEFT JOIN valores_rec_dia v ON v.fecha = p_fecha AND v.codigo_ban = s.codigo_ban
                                              AND v.codigo_lot = p.cod_loteria
                  WHERE p.fecha = p_fecha AND (p_loteria IS NULL OR p.cod_loteria = p_loteria)
                    AND s.codigo_ban IN (SELECT codigo_ban FROM alcance)) x
          GROUP BY x.rec, x.lot),
       cifra AS (
         SELECT u.rec, u.lot, m.codigo_pad, m.nivel, m.modo_premia AS modo, u.b, u.bt, u.b2, u.b3, u.b4,
                IFNULL(v.valor_por, 0) AS vp, IFNULL(v.valor_por_ter, 0) AS vpt, IFNULL(v.valor_gan, 0) AS vg,
                IF(m.modo_premia IN ('1', '2'),
                   ROUND((u.b - u.bt) * IFNULL(v.valor_por, 0) / 100 + u.bt * IFNULL(v.valor_por_ter, 0) / 100, 2),
                   u.c) AS c,
                IF(m.modo_premia = '2', IFNULL(o.p, 0), u.p) AS p,
                IF(m.modo_premia = '2', IFNULL(o.pt, 0), u.pt) AS pt,
                IF(m.modo_premia = '2', IFNULL(o.p2, 0), u.p2) AS p2,
                IF(m.modo_premia = '2', IFNULL(o.p3, 0), u.p3) AS p3,
                IF(m.modo_premia = '2', IFNULL(o.p4, 0), u.p4) AS p4,
                u.g
           FROM suma u
           JOIN arbol_dia m ON m.fecha = p_fecha AND m.codigo_ban = u.rec
           LEFT JOIN valores_rec_dia v ON v.fecha = p_fecha AND v.codigo_ban = u.rec AND v.codigo_lot = u.lot
           LEFT JOIN propios o ON o.rec = u.rec AND o.lot = u.lot)
  SELECT p_fecha, f.rec, f.codigo_pad, f.nivel, f.lot, f.b, f.bt, f.b2, f.b3, f.b4,
         f.b - f.c, f.p, f.pt, f.p2, f.p3, f.p4,
         (f.b - f.c - f.p) - IF(f.modo = '0', f.g, ROUND((f.b - f.c - f.p) * f.vg / 100, 2)),
         f.vp, f.vpt, f.vg, f.modo
    FROM cifra f
  ON DUPLICATE KEY UPDATE
    cod_padre = VALUES(cod_padre), niv_ban = VALUES(niv_ban), brutas = VALUES(brutas),
    brutas_ter = VALUES(brutas_ter), b2 = VALUES(b2), b3 = VALUES(b3), b4 = VALUES(b4), netas = VALUES(netas),
    premios = VALUES(premios), premios_ter = VALUES(premios_ter), p2 = VALUES(p2), p3 = VALUES(p3),
    p4 = VALUES(p4), utilidad = VALUES(utilidad), pct_tri = VALUES(pct_tri), pct_ter = VALUES(pct_ter),
    pct_gan = VALUES(pct_gan), modo = VALUES(modo);

  DELETE FROM historico_ganancias_rec WHERE fecha = p_fecha AND brutas = k_marca;
END$$

DELIMITER ;
