-- The live sales monitor: what each number of each lottery has taken today, while the terminals sell.
--
--   bl_lote_usu(usuario, banca, 2) -> lot, id: the active lotteries the signed-in user may see (the
--     ids of usuarios_banca.usu_lote; every lottery when the list is empty), in posicion order. The
--     user and bank must be those of this connection's session (right 1); any mode but 2 is refused.
--
--   bl_monitoreo_linea(receptor, loterias, signo, clase, minimo, tope, banca, usuario, token): one row
--     per lottery, number and sign of today's counted straight plays: the valid lines (valida 1) that
--     are not annulled, of tickets that are not annulled, whose play is a plain number (tipo 1, 2, 3,
--     8, 9, 10, 11, 15); the prefixed plays "A", "V", the pletas "T"/"C" and the raffle tickets "B" are
--     no number's sales.
--     receptor  'Todos' (or nothing): the caller's own sub-tree (every agency at the head bank); a code
--               (trailing blanks ignored): that sub-bank's sub-tree, refused outside the caller's own.
--     loterias  'Abiertas': the active lotteries that play today and are still open (est_lot 0); any
--               other text is split at ",", each piece stripped of blanks and single quotes (empty
--               and unknown pieces are ignored). The quoted pieces are the day's lotteries, the
--               unquoted ones the user's choice: the set is the chosen ones among the day's (the
--               day's when nothing is chosen, the chosen ones when no day's set is sent).
--               Either way only the lotteries of the user's own list (usu_lote) when he has one.
--     signo     'T' every lottery, 'N' those of kind N, 'S' those of kind S.
--     clase     'Todos' every number, 'Triples' three characters, 'Terminales' two (animals
--               included), 'P' four.
--     minimo    a decimal with "." or "," (empty: 0): only the groups whose sum exceeds it.
--     tope      the last row of the page answered (a whole number from 1): the rows tope-999 to tope
--               of the order below (1 to tope when tope is under 1000), so "1000" is the first page
--               of a thousand and "2000" the second.
--   Columns: cod_loteria, sorte (the lottery's kind letter), signo, numero, mt (the sum), cuenta (the
--   lines), maxm (the largest line), av (the average, 2 decimals), var (the population variance, 4
--   decimals), and nro_ticket, cod_agencia, fecha, nombre of the largest line (the first written on a
--   tie). Largest sum first. The whole bank is read from today's running totals (mon_total,
--   db/routines/sales/monitoreo_totales.sql), once the deltas written so far are folded into them
--   (b_monitoreo_plegar): its cost does not grow with the day's lines. Inside a transaction of the
--   caller, where the fold cannot run, it sums today's lines as that transaction sees them. A sub-bank aggregates its own agencies' lines, reading their classification columns
--   and the sub-tree from arbol_rec: no function runs per line. Apart from the fold it writes nothing
--   but the audit row of a refusal; every refusal raises SQLSTATE '45000'. Right 1.
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_lote_usu(IN p_usuario TEXT, IN p_banca TEXT, IN p_modo TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_lote_usu', p_usuario, p_banca, p_modo), 1000);
  DECLARE v_lotes VARCHAR(1000) DEFAULT '';

  CALL b_sesion_exige('bl_lote_usu', 1);
  IF STRCMP(IFNULL(p_usuario, ''), b_sesion_usuario()) <> 0 OR STRCMP(IFNULL(p_banca, ''), b_sesion_banca()) <> 0 THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'El usuario no es el de la sesion');
  END IF;
  IF TRIM(IFNULL(p_modo, '')) <> '2' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'Modo de consulta no valido');
  END IF;
  SET v_lotes = IFNULL((SELECT REPLACE(usu_lote, ' ', '') FROM usuarios_banca
                         WHERE codigo_ban = p_banca AND usuario_ban = p_usuario), '');
  SELECT l.codigo_lot AS lot, l.id
    FROM loterias_banca2 l
   WHERE l.estado_lot = 'A' AND (v_lotes = '' OR FIND_IN_SET(l.id, v_lotes) > 0)
   ORDER BY l.posicion, l.codigo_lot;
END$$

CREATE OR REPLACE PROCEDURE bl_monitoreo_linea(IN p_receptor TEXT, IN p_loterias TEXT, IN p_signo TEXT,
                                               IN p_clase TEXT, IN p_minimo TEXT, IN p_tope TEXT,
                                               IN p_banca TEXT, IN p_usuario TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_monitoreo_linea', p_receptor, p_loterias, p_signo, p_clase,
                                              p_minimo, p_tope), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_rece VARCHAR(60) DEFAULT TRIM(IFNULL(LEFT(p_receptor, 60), ''));
  DECLARE v_lista TEXT DEFAULT IFNULL(LEFT(p_loterias, 8000), '');
  DECLARE v_abiertas TINYINT DEFAULT 0;
  DECLARE v_signo VARCHAR(10) DEFAULT TRIM(IFNULL(LEFT(p_signo, 10), ''));
  DECLARE v_clase VARCHAR(20) DEFAULT TRIM(IFNULL(LEFT(p_clase, 20), ''));
  DECLARE v_cifras TINYINT DEFAULT 0;
  DECLARE v_min_txt VARCHAR(40) DEFAULT REPLACE(TRIM(IFNULL(LEFT(p_minimo, 40), '')), ',', '.');
  DECLARE v_minimo DECIMAL(30,10) DEFAULT 0;
  DECLARE v_tope_txt VARCHAR(20) DEFAULT TRIM(IFNULL(LEFT(p_tope, 20), ''));
  DECLARE v_tope INT DEFAULT 0;
  DECLARE v_salto INT DEFAULT 0;
  DECLARE v_fin INT DEFAULT 0;
  DECLARE v_raiz VARCHAR(60);
  DECLARE v_todo TINYINT DEFAULT 0;
  DECLARE v_totales TINYINT DEFAULT 0;
  DECLARE v_lotes VARCHAR(1000) DEFAULT '';
  DECLARE v_hoy DATE DEFAULT hoy();

  CALL b_sesion_exige('bl_monitoreo_linea', 1);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, IF(v_rece IN ('', 'Todos'), '', v_rece), 1);
  IF v_err = '' AND v_signo NOT IN ('T', 'N', 'S') THEN
    SET v_err = 'El signo de la consulta no es valido';
  END IF;
  IF v_err = '' THEN
    SET v_cifras = CASE WHEN v_clase = 'Todos' THEN 0 WHEN v_clase = 'Triples' THEN 3
                        WHEN v_clase = 'Terminales' THEN 2 WHEN v_clase = 'P' THEN 4 ELSE -1 END;
    IF v_cifras < 0 THEN
      SET v_err = 'El tipo de numero de la consulta no es valido';
    END IF;
  END IF;
  IF v_err = '' THEN
    IF v_min_txt = '' THEN
      SET v_minimo = 0;
    ELSEIF v_min_txt REGEXP '^([0-9]{1,18}([.][0-9]{0,8})?|[.][0-9]{1,8})$' THEN
      SET v_minimo = CAST(v_min_txt AS DECIMAL(30,10));
    ELSE
      SET v_err = 'El monto minimo debe ser un numero';
    END IF;
  END IF;
  IF v_err = '' THEN
    IF v_tope_txt REGEXP '^[0-9]{1,6}$' AND CAST(v_tope_txt AS UNSIGNED) > 0 THEN
      SET v_tope = CAST(v_tope_txt AS UNSIGNED);
    ELSE
      SET v_err = 'El numero de registros de la consulta no es valido';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;

  -- 'Todos' is the caller's own sub-tree, never the whole bank seen from a sub-bank.
  SET v_raiz = IF(v_rece IN ('', 'Todos'), p_banca, v_rece);
  SET v_todo = STRCMP(v_raiz, '0001') = 0;
  SET v_abiertas = STRCMP(TRIM(v_lista), 'Abiertas') = 0;
  SET v_salto = GREATEST(v_tope - 1000, 0), v_fin = v_tope, v_tope = v_tope - v_salto;
  SET v_lotes = IFNULL((SELECT REPLACE(usu_lote, ' ', '') FROM usuarios_banca
                         WHERE codigo_ban = p_banca AND usuario_ban = p_usuario), '');
  -- Inside a transaction of the caller the fold cannot run: the whole bank is then summed from the
  -- lines, as the caller's snapshot holds them.
  SET v_totales = v_todo AND @@in_transaction = 0;
  IF v_totales THEN
    CALL b_monitoreo_plegar();
  END IF;

  WITH RECURSIVE piezas (pieza, resto, n) AS (
    SELECT SUBSTRING_INDEX(v_lista, ',', 1),
           IF(LOCATE(',', v_lista) > 0, SUBSTRING(v_lista, LOCATE(',', v_lista) + 1), NULL), 1
     UNION ALL
    SELECT SUBSTRING_INDEX(resto, ',', 1),
           IF(LOCATE(',', resto) > 0, SUBSTRING(resto, LOCATE(',', resto) + 1), NULL), n + 1
      FROM piezas WHERE resto IS NOT NULL AND n < 900
  ), elegidas AS (
    SELECT DISTINCT TRIM(REPLACE(pieza, '''', '')) AS codigo, LEFT(TRIM(pieza), 1) = '''' AS del_dia
      FROM piezas WHERE v_abiertas = 0 AND TRIM(REPLACE(pieza, '''', '')) <> ''
  ), lotes AS (
    -- DISTINCT keeps the set a table of its own, worked out once: the lottery tests never run per line.
    SELECT DISTINCT l.codigo_lot, LEFT(l.signo_lot, 1) AS sorte
      FROM loterias_banca2 l
     WHERE ((v_abiertas = 1 AND l.estado_lot = 'A' AND lote_dia(l.codigo_lot, v_hoy) = 1 AND est_lot(l.codigo_lot) = 0)
            OR (v_abiertas = 0 AND l.codigo_lot IN (SELECT e.codigo FROM elegidas e)
                AND (l.codigo_lot IN (SELECT e.codigo FROM elegidas e WHERE e.del_dia = 1)
                     OR NOT EXISTS (SELECT 1 FROM elegidas e WHERE e.del_dia = 1))
                AND (l.codigo_lot IN (SELECT e.codigo FROM elegidas e WHERE e.del_dia = 0)
                     OR NOT EXISTS (SELECT 1 FROM elegidas e WHERE e.del_dia = 0))))
       AND (v_lotes = '' OR FIND_IN_SET(l.id, v_lotes) > 0)
       AND (v_signo = 'T' OR LEFT(l.signo_lot, 1) = v_signo)
  ), sumas AS (
    -- One row per group of the counted lines, with the id_ren of its largest line. The whole bank
    -- reads the totals' rows of the chosen lotteries, whose llave is monto * 10^22 - id_ren of the
    -- largest line, in the order of the page from their key up to its last row (in a caller's
    -- transaction, today's lines lottery by lottery); a sub-bank reads the
    -- lines of its own agencies, so that a small sub-tree reads only its share of the day (the
    -- branches that do not apply are cut before any row is read). On the lines the largest line comes
    -- from the same pass: the largest monto * 10^20 - id_ren is the largest monto
    -- and, among the equal ones, the first written (any id_ren stays below 10^20). The join order and
    -- the index are fixed: on a full day the sampled statistics of the lines' low-cardinality columns
    -- led the optimiser to read every line of the lotteries (both days in the table) for a sub-bank.
   (SELECT STRAIGHT_JOIN t.cod_loteria, t.numero, t.signo, t.mt, t.cuenta,
           CEILING(t.llave / 100000000000000000000) / 100 AS maxm, t.m2,
           CAST(CEILING(t.llave / 100000000000000000000) * 100000000000000000000 - t.llave AS UNSIGNED) AS id_max
      FROM mon_total t FORCE INDEX (mon_total_orden)
      JOIN lotes l ON l.codigo_lot = t.cod_loteria
     WHERE v_totales = 1 AND t.fecha = v_hoy AND t.cuenta > 0 AND (v_cifras = 0 OR t.cifras = v_cifras)
       AND t.mt > v_minimo
     ORDER BY t.mt DESC, t.cod_loteria, t.numero, t.signo
     LIMIT v_fin)
     UNION ALL
    SELECT r.cod_loteria, r.numero, r.signo, SUM(r.monto) AS mt, COUNT(*) AS cuenta, MAX(r.monto) AS maxm,
           SUM(r.monto * r.monto) AS m2,
           CAST(MAX(r.monto) * 100000000000000000000 - MAX(r.monto * 100000000000000000000 - r.id_ren) AS UNSIGNED) AS id_max
      FROM lotes l
      JOIN ren_tickets r FORCE INDEX (ren_tickets_loteria)
        ON r.cod_loteria = l.codigo_lot AND r.fecha = v_hoy AND r.anulado = 'N' AND r.valida = 1
      JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket AND t.anulado = 'N'
     WHERE v_todo = 1 AND v_totales = 0 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
       AND (v_cifras = 0 OR r.cifras = v_cifras)
     GROUP BY r.cod_loteria, r.numero, r.signo
     UNION ALL
    SELECT STRAIGHT_JOIN r.cod_loteria, r.numero, r.signo, SUM(r.monto) AS mt, COUNT(*) AS cuenta, MAX(r.monto) AS maxm,
           SUM(r.monto * r.monto) AS m2,
           CAST(MAX(r.monto) * 100000000000000000000 - MAX(r.monto * 100000000000000000000 - r.id_ren) AS UNSIGNED) AS id_max
      FROM arbol_rec s
      JOIN agencias_banca a ON a.codigo_ban = s.codigo
      JOIN ren_tickets r FORCE INDEX (ren_tickets_agencia)
        ON r.cod_agencia = a.codigo_age AND r.fecha = v_hoy AND r.anulado = 'N' AND r.valida = 1
      JOIN lotes l ON l.codigo_lot = r.cod_loteria
      JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket AND t.anulado = 'N'
     WHERE v_todo = 0 AND s.ancestro = v_raiz AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
       AND (v_cifras = 0 OR r.cifras = v_cifras)
     GROUP BY r.cod_loteria, r.numero, r.signo
  ), grupos AS (
    SELECT * FROM sumas WHERE mt > v_minimo
     ORDER BY mt DESC, cod_loteria, numero, signo
     LIMIT v_salto, v_tope
  )
  SELECT m.cod_loteria, l.sorte, m.signo, m.numero,
         CAST(m.mt AS DECIMAL(20,2)) AS mt, m.cuenta, CAST(m.maxm AS DECIMAL(14,2)) AS maxm,
         CAST(ROUND(m.mt / m.cuenta, 2) AS DECIMAL(20,2)) AS av,
         CAST(ROUND((m.cuenta * m.m2 - m.mt * m.mt) / (m.cuenta * m.cuenta), 4) AS DECIMAL(24,4)) AS var,
         r.nro_ticket, r.cod_agencia, r.fecha, IFNULL(a.nombre_age, '') AS nombre
    FROM grupos m
    JOIN lotes l ON l.codigo_lot = m.cod_loteria
    JOIN ren_tickets r ON r.id_ren = m.id_max
    LEFT JOIN agencias_banca a ON a.codigo_age = r.cod_agencia
   ORDER BY m.mt DESC, m.cod_loteria, m.numero, m.signo;
END$$

DELIMITER ;
