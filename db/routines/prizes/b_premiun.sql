-- Loading the result of a draw and settling its prizes.
--
--   b_premiun(date, lottery, number, sign, user, bank, token) -> one letter, read as "premia":
--     'A' refused: no session holding right 4, a bank other than the head bank '0001', or
--         b_identidad(user, bank, token, '', 4) refuses;
--     'F' the date ('yyyymmdd' or 'yyyy-mm-dd') does not read, is after today, or is more than
--         premia_dias (cfg_banca) days back;
--     'L' unknown lottery, or it does not play that weekday;
--     'H' its closing hour for that weekday is missing or 00:00;
--     'L' the date is today and the closing hour has not come;
--     'N' the number or the sign is not one of the lottery's kind:
--         "SI"/"NO" three digits, "PE" four; an "SI" lottery a sign of its set (zodiac, or the
--         Ca-signs when position 8 of lote_cfg is '1'); an animal kind its kind letter then 1-2 digits
--         or "Z0", an animal of animalitos; "EA" a Ca-sign; a Mega lottery (code "Meg...") '' or "MEG";
--         "FA" "F" + "a+b", both animals of animalitos;
--     'X' stored and settled.
--   In that order, stopping at the first; every answer is audited (refusals with their reason), and a
--   refusal changes nothing else. A stored function cannot commit: the SELECT that calls it is its
--   transaction.
--   b_premiun answers 'A' itself and hands every other check and the load to the internal
--   b_pre_cargar(date, lottery, number, sign, user, bank), which answers 'F' to 'X' as above and audits
--   under that user and bank. The administrator's scripts (the demo loader) call b_pre_cargar directly;
--   the console's account may not execute it.
--
--   What 'X' does, under the lock rows 'cierre:<d>' and 'prem:<lottery>:<d>' (b_bloqueo: a load that
--   waited for another load of the day, its close or a re-settlement is stopped with the deadlock's
--   error and runs again, so two loads at once end as if one ran after the other), the settlement's
--   turn 'liquidar' and, for a closed day, every code's 'acc:' row, all taken before its first write:
--     1. historico_banca(lottery, d) upserted: numero "ddd" / "dddd", an animal as received with its
--        kind letter ("A12", "DZ0"), a pair as four digits with "90" for the zero animal; signo
--        trimmed ('' on "NO" and "PE"; a sign in its set's spelling); fecha_pre, hora_pre now,
--        veces + 1.
--     2. b_pre_liquidar: the prize rows of the draw replaced (paid rows kept, never doubled).
--     3. A day already closed (cierre_dia): the history rows of the touched agencies and of all their
--        ancestors are rebuilt for every touched lottery by b_historia_dia (rates stored on the rows).
--        An open day changes nothing more: the close reads the prize rows.
--     4. Audit "Premiar L d numero signo veces=v lineas=n monto=m pagados_conservados=k"; k is left
--        in the connection's @b_pre_conservados too, for the console's end message.
--
--   b_pre_liquidar(d, lottery, OUT lineas, OUT monto, OUT conservados, OUT agencias, OUT loterias)
--   (internal) settles the loaded result of (lottery, d), set-based, under the caller's lock rows
--   'prem:<lottery>:<d>' and 'liquidar' (the working tables, one settlement at a time):
--     - the lines in scope are those of ren_tickets and historico_ren_tickets dated d, valid
--       (column valida), not annulled, of tickets not annulled: the single-draw plays of the lottery,
--       and for an animal draw the pletas of every lottery of its product (a pleta's window spans the
--       product's draws);
--     - the winning lines are priced into premios_calculo (one statement per family: number plays,
--       one animal, two animals, pletas) before any prize row is locked; the factor is taken from the
--       agency's value row, else from the row that applies to its owner (valores_rec_vigentes: its
--       own, the nearest ancestor's, the head bank's template); a factor <= 0 pays nothing; a
--       winning line with no row anywhere up that chain refuses the
--       whole settlement (SQLSTATE '45000', "La loteria L no tiene valores de premios") and the
--       calling statement changes nothing;
--     - then the prize rows in scope are locked (by the draw index, lottery by lottery: no other
--       draw's rows), so a payment of one of them waits only for the writing that follows and the
--       rest of the calling transaction; a payment made while the winners were found is seen;
--     - unpaid rows in scope are deleted, one row is written per winning line without a row
--       (prize = ROUND(monto x factor, 2)); paid rows ('C') are never changed, deleted or doubled;
--     - lineas / monto: the rows written and their sum; conservados: paid rows whose line no longer
--       wins; agencias / loterias: JSON arrays of the agencies and lotteries whose rows changed.
--   Winning rules (R the drawn number, R3 its last three digits, R2 two, R1 one, H2 the first two of
--   R3; on an "SI" lottery the line's sign must equal the drawn sign):
--     1 triple ddd = R3; 5 approximation ddd = R3 +- 1 (wrapping 999/000), not exact; 2 terminal
--     dd = R2; 3 punta d = R1; 4 "A"dd = H2 or R2 (paid once); 6 "V"ddd a permutation of R3;
--     7 "V"dddd a permutation of R; 8 dddd = R; 9 one animal equal to the drawn one (the Ca-sign too
--     on "EA"); 15 Mega when the drawn sign is "MEG"; 10 one animal of a pair, either drawn one;
--     11 pair in drawn order, 12 reversed; 13 pleta "T": every animal drawn in the line's window;
--     14 pleta "C": draw j of the window gives animal j, j = 1..k. Animals compare through canon().
--     The window of a pleta of lottery L: L, then the animal draws of its product playing that day
--     whose closing hour is not earlier, by hour (then position); only loaded results count.
--   Factor column by kind (b_pre_columna): 1 valor_tri, 5 valor_apr_tri, 2 valor_ter, 3 valor_pun,
--   4 valor_arr, 6 valor_vol_tri, 7 valor_vol_ter, 8 valor_esq_ter, 9 valor_ter, 15 valor_pun,
--   10 valor_ter, 11 valor_esq_ter, 12 valor_vol_ter, 13 valor_tri, 14 valor_esq_ter.
--
-- Helpers (reading only): b_pre_fecha(text) the date of 'yyyymmdd' or 'yyyy-mm-dd' (NULL when it does
-- not read); b_pre_hora(L, d) L's closing hour on d's weekday; b_pre_permutas(digits) the distinct
-- orderings of a digit text, joined by ","; b_pre_columna(tipo, the 8 value columns) the factor of a
-- kind.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_pre_fecha(p_texto TEXT) RETURNS DATE
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v VARCHAR(20) DEFAULT TRIM(LEFT(IFNULL(p_texto, ''), 20));
  DECLARE d DATE DEFAULT NULL;
  IF v REGEXP '^[0-9]{8}$' THEN
    SET v = CONCAT(LEFT(v, 4), '-', SUBSTRING(v, 5, 2), '-', RIGHT(v, 2));
  END IF;
  IF v NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
    RETURN NULL;
  END IF;
  -- Built from its parts and read back, so a day the calendar has not ("2024-02-30") reads as none.
  IF CAST(SUBSTRING(v, 6, 2) AS UNSIGNED) NOT BETWEEN 1 AND 12 OR CAST(RIGHT(v, 2) AS UNSIGNED) < 1
     OR CAST(LEFT(v, 4) AS UNSIGNED) < 1000 THEN
    RETURN NULL;
  END IF;
  SET d = MAKEDATE(CAST(LEFT(v, 4) AS UNSIGNED), 1) + INTERVAL (CAST(SUBSTRING(v, 6, 2) AS UNSIGNED) - 1) MONTH
          + INTERVAL (CAST(RIGHT(v, 2) AS UNSIGNED) - 1) DAY;
  RETURN IF(DATE_FORMAT(d, '%Y-%m-%d') = v, d, NULL);
END$$

CREATE OR REPLACE FUNCTION b_pre_hora(p_loteria TEXT, p_fecha DATE) RETURNS TIME
  READS SQL DATA
BEGIN
  RETURN (SELECT CASE WEEKDAY(p_fecha) WHEN 0 THEN hora_lot1 WHEN 1 THEN hora_lot2 WHEN 2 THEN hora_lot3
                                       WHEN 3 THEN hora_lot4 WHEN 4 THEN hora_lot5 WHEN 5 THEN hora_lot6
                                       ELSE hora_lot7 END
            FROM loterias_banca2 WHERE codigo_lot = p_loteria);
END$$

CREATE OR REPLACE FUNCTION b_pre_permutas(p_digitos VARCHAR(4)) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE n INT DEFAULT CHAR_LENGTH(IFNULL(p_digitos, ''));
  DECLARE i, j, k, m INT;
  DECLARE v_lista VARCHAR(200) DEFAULT '';
  DECLARE v VARCHAR(4);
  IF n NOT IN (3, 4) THEN
    RETURN '';
  END IF;
  SET i = 1;
  WHILE i <= n DO
    SET j = 1;
    WHILE j <= n DO
      SET k = 1;
      WHILE k <= n DO
        SET m = IF(n = 3, 0, 1);
        WHILE m <= IF(n = 3, 0, n) DO
          IF i <> j AND i <> k AND j <> k AND (n = 3 OR (m <> i AND m <> j AND m <> k)) THEN
            SET v = CONCAT(SUBSTRING(p_digitos, i, 1), SUBSTRING(p_digitos, j, 1), SUBSTRING(p_digitos, k, 1),
                           IF(n = 3, '', SUBSTRING(p_digitos, m, 1)));
            IF FIND_IN_SET(v, v_lista) = 0 THEN
              SET v_lista = IF(v_lista = '', v, CONCAT(v_lista, ',', v));
            END IF;
          END IF;
          SET m = m + 1;
        END WHILE;
        SET k = k + 1;
      END WHILE;
      SET j = j + 1;
    END WHILE;
    SET i = i + 1;
  END WHILE;
  RETURN v_lista;
END$$

CREATE OR REPLACE FUNCTION b_pre_columna(p_tipo INT, p_tri DECIMAL(14,4), p_ter DECIMAL(14,4), p_pun DECIMAL(14,4),
                                         p_arr DECIMAL(14,4), p_apr DECIMAL(14,4), p_vol_tri DECIMAL(14,4),
                                         p_vol_ter DECIMAL(14,4), p_esq DECIMAL(14,4)) RETURNS DECIMAL(14,4)
  DETERMINISTIC NO SQL
BEGIN
  RETURN CASE p_tipo
    WHEN 1 THEN p_tri WHEN 5 THEN p_apr WHEN 2 THEN p_ter WHEN 3 THEN p_pun WHEN 4 THEN p_arr
    WHEN 6 THEN p_vol_tri WHEN 7 THEN p_vol_ter WHEN 8 THEN p_esq
    WHEN 9 THEN p_ter WHEN 15 THEN p_pun WHEN 10 THEN p_ter WHEN 11 THEN p_esq WHEN 12 THEN p_vol_ter
    WHEN 13 THEN p_tri WHEN 14 THEN p_esq
    ELSE 0 END;
END$$

CREATE OR REPLACE PROCEDURE b_pre_liquidar(IN p_fecha DATE, IN p_loteria VARCHAR(40),
                                           OUT p_lineas INT, OUT p_monto DECIMAL(14,2), OUT p_conservados INT,
                                           OUT p_agencias LONGTEXT, OUT p_loterias LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE c BIGINT UNSIGNED DEFAULT CONNECTION_ID();
  DECLARE v_lot VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_clase VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_k CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_prod VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_cero TINYINT DEFAULT 0;
  DECLARE v_num VARCHAR(20) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_sig VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_r3, v_ap1, v_ap2 CHAR(3) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_r2, v_r1, v_h2 VARCHAR(2) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_perm3, v_perm4 VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_a1, v_a2 VARCHAR(3) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_t11, v_t12, v_t21, v_t22 VARCHAR(2) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_bloqueadas INT;
  DECLARE v_alcance LONGTEXT;
  DECLARE v_ages_antes, v_lots_antes LONGTEXT;
  DECLARE v_sin_valores VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_mensaje VARCHAR(128);
  DECLARE v_resultados, v_pagados, v_conjuntos LONGTEXT;

  -- Not while a close hands the day's lines from one table to the other.
  CALL b_cierre_en_curso(p_fecha);
  SELECT codigo_lot, UPPER(signo_lot), LEFT(UPPER(signo_lot), 1), producto, SUBSTRING(lote_cfg, 9, 1) = '1'
    INTO v_lot, v_clase, v_k, v_prod, v_cero
    FROM loterias_banca2 WHERE codigo_lot = p_loteria;
  SELECT numero, signo INTO v_num, v_sig FROM historico_banca WHERE cod_loteria = v_lot AND fecha = p_fecha;

  -- The lotteries whose prize rows are in scope: the draw's own, and for an animal draw its product's
  -- (their pletas, which only an animal draw settles: a number or pair draw leaves them alone).
  SELECT JSON_ARRAYAGG(codigo_lot) INTO v_alcance FROM loterias_banca2
   WHERE codigo_lot = v_lot OR (v_k NOT IN ('N', 'S', 'P', 'F') AND v_prod <> '' AND producto = v_prod);

  -- One settlement at a time uses the working tables (premios_calculo, premios_pletas,
  -- premios_valores): the caller holds the 'liquidar' row of bloqueos, taken after the draws' own rows and
  -- before its first write (b_pre_cargar, rpremage). Each settlement's rows are its connection's, but two
  -- settlements writing them side by side would lock the gaps between their keys and deadlock.

  -- The winners are found first, with no prize row locked: the terminals go on paying (other draws'
  -- prizes, and this draw's of an earlier result) while the draw's lines are read.
  DELETE FROM premios_calculo WHERE conexion = c;

  IF v_k IN ('N', 'S', 'P') THEN
    SET v_r3 = RIGHT(v_num, 3), v_r2 = RIGHT(v_num, 2), v_r1 = RIGHT(v_num, 1), v_h2 = LEFT(RIGHT(v_num, 3), 2);
    SET v_ap1 = LPAD((CAST(v_r3 AS UNSIGNED) + 1) % 1000, 3, '0'),
        v_ap2 = LPAD((CAST(v_r3 AS UNSIGNED) + 999) % 1000, 3, '0');
    SET v_perm3 = b_pre_permutas(v_r3), v_perm4 = IF(CHAR_LENGTH(v_num) = 4, b_pre_permutas(v_num), '');
    -- Here and in the two statements below the draw's lines come first and each winner then finds its
    -- ticket by key: left alone, on a full day the optimiser walked every ticket of every agency (all
    -- days) and looked each one up among the draw's lines.
    INSERT INTO premios_calculo (conexion, id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero,
                                 signo, cliente, monto, factor, tipo)
    SELECT STRAIGHT_JOIN c, w.id_ren, p_fecha, w.cod_agencia, a.codigo_ban, w.nro_ticket, w.cod_loteria, w.numero,
           w.signo, t.cliente, w.monto, 0, w.gana
      FROM (SELECT l.*,
                   CASE
                     WHEN l.tipo = 1 AND l.numero = v_r3 THEN 1
                     WHEN l.tipo = 1 AND l.numero IN (v_ap1, v_ap2) THEN 5
                     WHEN l.tipo = 2 AND l.numero = v_r2 THEN 2
                     WHEN l.tipo = 3 AND l.numero = v_r1 THEN 3
                     WHEN l.tipo = 4 AND SUBSTRING(l.numero, 2) IN (v_h2, v_r2) THEN 4
                     WHEN l.tipo = 6 AND FIND_IN_SET(SUBSTRING(l.numero, 2), v_perm3) > 0 THEN 6
                     WHEN l.tipo = 7 AND FIND_IN_SET(SUBSTRING(l.numero, 2), v_perm4) > 0 THEN 7
                     WHEN l.tipo = 8 AND l.numero = v_num THEN 8
                   END AS gana
              FROM (SELECT id_ren, nro_ticket, cod_agencia, cod_loteria, TRIM(numero) AS numero, signo, monto, tipo
                      FROM ren_tickets
                     WHERE cod_loteria = v_lot AND fecha = p_fecha AND anulado = 'N' AND valida = 1
                       AND tipo IN (1, 2, 3, 4, 6, 7, 8)
                    UNION ALL
                    SELECT id_ren, nro_ticket, cod_agencia, cod_loteria, TRIM(numero), signo, monto, tipo
                      FROM historico_ren_tickets
                     WHERE fecha = p_fecha AND cod_loteria = v_lot AND anulado = 'N' AND valida = 1
                       AND tipo IN (1, 2, 3, 4, 6, 7, 8)) l
             WHERE v_k <> 'S' OR l.signo = v_sig) w
      JOIN tickets t ON t.cod_agencia = w.cod_agencia AND t.nro_ticket = w.nro_ticket AND t.anulado = 'N'
      JOIN agencias_banca a ON a.codigo_age = w.cod_agencia
     WHERE w.gana IS NOT NULL;

  ELSEIF v_k = 'F' THEN
    -- The two drawn animals and the texts a line stores for each ("Z0" and, without the zero-slot
    -- flag, "90" for the zero animal; two digits otherwise).
    SET v_a1 = canon(LEFT(v_num, 2), v_cero), v_a2 = canon(RIGHT(v_num, 2), v_cero);
    SET v_t11 = CASE v_a1 WHEN 'Z' THEN 'Z0' ELSE LPAD(v_a1, 2, '0') END,
        v_t12 = IF(v_a1 = 'Z' AND NOT v_cero, '90', v_t11),
        v_t21 = CASE v_a2 WHEN 'Z' THEN 'Z0' ELSE LPAD(v_a2, 2, '0') END,
        v_t22 = IF(v_a2 = 'Z' AND NOT v_cero, '90', v_t21);
    INSERT INTO premios_calculo (conexion, id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero,
                                 signo, cliente, monto, factor, tipo)
    SELECT STRAIGHT_JOIN c, w.id_ren, p_fecha, w.cod_agencia, a.codigo_ban, w.nro_ticket, w.cod_loteria, w.numero,
           w.signo, t.cliente, w.monto, 0, w.gana
      FROM (SELECT l.*,
                   CASE
                     WHEN l.tipo = 10 AND l.numero IN (v_t11, v_t12, v_t21, v_t22) THEN 10
                     WHEN l.tipo = 11 AND LEFT(l.numero, 2) IN (v_t11, v_t12) AND RIGHT(l.numero, 2) IN (v_t21, v_t22) THEN 11
                     WHEN l.tipo = 11 AND LEFT(l.numero, 2) IN (v_t21, v_t22) AND RIGHT(l.numero, 2) IN (v_t11, v_t12) THEN 12
                   END AS gana
              FROM (SELECT id_ren, nro_ticket, cod_agencia, cod_loteria, TRIM(numero) AS numero, signo, monto, tipo
                      FROM ren_tickets
                     WHERE cod_loteria = v_lot AND fecha = p_fecha AND anulado = 'N' AND valida = 1 AND tipo IN (10, 11)
                    UNION ALL
                    SELECT id_ren, nro_ticket, cod_agencia, cod_loteria, TRIM(numero), signo, monto, tipo
                      FROM historico_ren_tickets
                     WHERE fecha = p_fecha AND cod_loteria = v_lot AND anulado = 'N' AND valida = 1 AND tipo IN (10, 11)) l) w
      JOIN tickets t ON t.cod_agencia = w.cod_agencia AND t.nro_ticket = w.nro_ticket AND t.anulado = 'N'
      JOIN agencias_banca a ON a.codigo_age = w.cod_agencia
     WHERE w.gana IS NOT NULL;

  ELSE
    -- One animal, Mega.
    SET v_a1 = canon(SUBSTRING(v_num, 2), v_cero);
    SET v_t11 = CASE v_a1 WHEN 'Z' THEN 'Z0' ELSE LPAD(v_a1, 2, '0') END,
        v_t12 = IF(v_a1 = 'Z' AND NOT v_cero, '90', v_t11);
    INSERT INTO premios_calculo (conexion, id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero,
                                 signo, cliente, monto, factor, tipo)
    SELECT STRAIGHT_JOIN c, w.id_ren, p_fecha, w.cod_agencia, a.codigo_ban, w.nro_ticket, w.cod_loteria, w.numero,
           w.signo, t.cliente, w.monto, 0, w.gana
      FROM (SELECT l.*,
                   CASE
                     WHEN l.tipo = 9 AND l.numero IN (v_t11, v_t12) AND (v_clase <> 'EA' OR l.signo = v_sig) THEN 9
                     WHEN l.tipo = 15 AND l.numero IN (v_t11, v_t12) AND v_sig = 'MEG' THEN 15
                   END AS gana
              FROM (SELECT id_ren, nro_ticket, cod_agencia, cod_loteria, TRIM(numero) AS numero, signo, monto, tipo
                      FROM ren_tickets
                     WHERE cod_loteria = v_lot AND fecha = p_fecha AND anulado = 'N' AND valida = 1 AND tipo IN (9, 15)
                    UNION ALL
                    SELECT id_ren, nro_ticket, cod_agencia, cod_loteria, TRIM(numero), signo, monto, tipo
                      FROM historico_ren_tickets
                     WHERE fecha = p_fecha AND cod_loteria = v_lot AND anulado = 'N' AND valida = 1 AND tipo IN (9, 15)) l) w
      JOIN tickets t ON t.cod_agencia = w.cod_agencia AND t.nro_ticket = w.nro_ticket AND t.anulado = 'N'
      JOIN agencias_banca a ON a.codigo_age = w.cod_agencia
     WHERE w.gana IS NOT NULL;

    -- Pletas of every animal draw of the product: each line against the loaded results of its window.
    -- First the pleta lines of the day of every animal lottery of the product, read once into the
    -- working table: the statement after it uses them three times (each use of a common table
    -- expression is computed again), and keeps those of the lotteries that draw today.
    DELETE FROM premios_pletas WHERE conexion = c;
    INSERT INTO premios_pletas (conexion, id_ren, nro_ticket, cod_agencia, cod_loteria, numero, signo, monto, tipo)
    -- Each lottery's lines of each pleta kind are reached through the whole lottery index (lottery,
    -- day, annulled, valid, kind), every part an equality, so that the work follows the pletas: with
    -- the kinds as an IN list the lookup stopped at the valid flag, and every valid line of the
    -- product's lotteries was read and dropped. Forced: the optimiser takes the number index.
    SELECT c, l.id_ren, l.nro_ticket, l.cod_agencia, l.cod_loteria, TRIM(l.numero), l.signo, l.monto, l.tipo
      FROM loterias_banca2 s
      STRAIGHT_JOIN (SELECT 13 AS tipo UNION ALL SELECT 14) k
      STRAIGHT_JOIN ren_tickets l FORCE INDEX (ren_tickets_loteria)
        ON l.cod_loteria = s.codigo_lot AND l.fecha = p_fecha AND l.anulado = 'N' AND l.valida = 1 AND l.tipo = k.tipo
     WHERE (s.codigo_lot = v_lot OR (v_prod <> '' AND s.producto = v_prod)) AND LEFT(s.signo_lot, 1) NOT IN ('N', 'S', 'P', 'F')
    UNION ALL
    SELECT c, l.id_ren, l.nro_ticket, l.cod_agencia, l.cod_loteria, TRIM(l.numero), l.signo, l.monto, l.tipo
      FROM loterias_banca2 s
      STRAIGHT_JOIN (SELECT 13 AS tipo UNION ALL SELECT 14) k
      STRAIGHT_JOIN historico_ren_tickets l FORCE INDEX (ren_tickets_loteria)
        ON l.cod_loteria = s.codigo_lot AND l.fecha = p_fecha AND l.anulado = 'N' AND l.valida = 1 AND l.tipo = k.tipo
     WHERE (s.codigo_lot = v_lot OR (v_prod <> '' AND s.producto = v_prod)) AND LEFT(s.signo_lot, 1) NOT IN ('N', 'S', 'P', 'F');
    -- The loaded results of the product's draws, read current: a settlement of another of its draws
    -- may have committed while this one waited for 'liquidar', after this transaction's snapshot.
    SELECT JSON_ARRAYAGG(JSON_OBJECT('l', h.cod_loteria, 'n', h.numero)) INTO v_resultados
      FROM loterias_banca2 s JOIN historico_banca h ON h.cod_loteria = s.codigo_lot AND h.fecha = p_fecha
     WHERE (s.codigo_lot = v_lot OR (v_prod <> '' AND s.producto = v_prod))
       AND LEFT(s.signo_lot, 1) NOT IN ('N', 'S', 'P', 'F')
      LOCK IN SHARE MODE;
    -- Which pleta of each base lottery wins, read off a few texts per lottery rather than by pairing every
    -- animal of every line with every draw of its window (which cost a late animal draw seconds and
    -- gigabytes of temporary tables): for each base lottery L of the product, the texts of two
    -- characters its lines carry whose animal (canon() with L's zero flag) a draw of L's window gave
    -- ('t', for "T": any draw of the window) and, for j = 1..6, the one its j-th draw gave ('c1'..'c6',
    -- for "C"). Texts compare as bytes, as the lines store them. A few dozen texts per lottery.
    WITH sorteos AS (
      SELECT codigo_lot, posicion,
             CASE WEEKDAY(p_fecha) WHEN 0 THEN hora_lot1 WHEN 1 THEN hora_lot2 WHEN 2 THEN hora_lot3
                                   WHEN 3 THEN hora_lot4 WHEN 4 THEN hora_lot5 WHEN 5 THEN hora_lot6
                                   ELSE hora_lot7 END AS hora,
             SUBSTRING(lote_cfg, 9, 1) = '1' AS cero
        FROM loterias_banca2
       WHERE (codigo_lot = v_lot OR (v_prod <> '' AND producto = v_prod))
         AND LEFT(signo_lot, 1) NOT IN ('N', 'S', 'P', 'F') AND (IFNULL(fecha_lot, 127) >> WEEKDAY(p_fecha)) & 1 = 1
    ), abiertos AS (
      SELECT * FROM sorteos WHERE hora IS NOT NULL AND hora <> '00:00:00'
    ), ventana AS (
      -- A pleta of lottery L plays L, then the product's draws whose closing hour is not earlier, by hour.
      SELECT s.codigo_lot AS base, w.codigo_lot AS miembro,
             ROW_NUMBER() OVER (PARTITION BY s.codigo_lot
                                ORDER BY w.codigo_lot = s.codigo_lot DESC, w.hora, w.posicion, w.codigo_lot) AS j
        FROM abiertos s JOIN abiertos w ON w.hora >= s.hora
    ), vistos AS (
      SELECT v.base, v.j, canon(SUBSTRING(h.numero, 2), m.cero) AS animal
        FROM ventana v JOIN abiertos m ON m.codigo_lot = v.miembro
        JOIN JSON_TABLE(IFNULL(v_resultados, '[]'), '$[*]' COLUMNS (
               cod_loteria VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$.l',
               numero VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$.n')) h
          ON h.cod_loteria = v.miembro
    ), textos AS (
      SELECT DISTINCT l.cod_loteria AS base, SUBSTRING(l.numero, 2 * n.i, 2) COLLATE utf8mb4_bin AS par
        FROM premios_pletas l
        JOIN (SELECT 1 AS i UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
              UNION ALL SELECT 6) n ON n.i <= (CHAR_LENGTH(l.numero) - 1) DIV 2
       WHERE l.conexion = c
    ), marcados AS (
      SELECT t.base, t.par, v.j
        FROM textos t JOIN abiertos s ON s.codigo_lot = t.base
        JOIN vistos v ON v.base = t.base AND v.animal = canon(t.par, s.cero)
    )
    SELECT JSON_ARRAYAGG(JSON_OBJECT('b', base, 't', t, 'c1', c1, 'c2', c2, 'c3', c3, 'c4', c4, 'c5', c5, 'c6', c6))
      INTO v_conjuntos
      FROM (SELECT base,
                   CONCAT('|', GROUP_CONCAT(DISTINCT par SEPARATOR '|'), '|') AS t,
                   CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = 1, par, NULL) SEPARATOR '|'), ''), '|') AS c1,
                   CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = 2, par, NULL) SEPARATOR '|'), ''), '|') AS c2,
                   CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = 3, par, NULL) SEPARATOR '|'), ''), '|') AS c3,
                   CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = 4, par, NULL) SEPARATOR '|'), ''), '|') AS c4,
                   CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = 5, par, NULL) SEPARATOR '|'), ''), '|') AS c5,
                   CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = 6, par, NULL) SEPARATOR '|'), ''), '|') AS c6
              FROM marcados GROUP BY base) x;

    -- Then one pass over the pleta lines: a line of k animals (k = 1..6) wins when the text of each of its
    -- positions i is in its lottery's 't' ("T") or in its 'ci' ("C").
    INSERT INTO premios_calculo (conexion, id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero,
                                 signo, cliente, monto, factor, tipo)
    SELECT c, l.id_ren, p_fecha, l.cod_agencia, a.codigo_ban, l.nro_ticket, l.cod_loteria, l.numero, l.signo,
           t.cliente, l.monto, 0, l.tipo
      FROM JSON_TABLE(IFNULL(v_conjuntos, '[]'), '$[*]' COLUMNS (
             base VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$.b',
             t  TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.t',
             c1 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.c1',
             c2 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.c2',
             c3 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.c3',
             c4 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.c4',
             c5 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.c5',
             c6 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$.c6')) b
      STRAIGHT_JOIN premios_pletas l ON l.conexion = c AND l.cod_loteria = b.base
      JOIN tickets t ON t.cod_agencia = l.cod_agencia AND t.nro_ticket = l.nro_ticket AND t.anulado = 'N'
      JOIN agencias_banca a ON a.codigo_age = l.cod_agencia
     WHERE CHAR_LENGTH(l.numero) >= 3
       AND LOCATE(CONCAT('|', SUBSTRING(l.numero, 2, 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c1)) > 0
       AND (CHAR_LENGTH(l.numero) < 5
            OR LOCATE(CONCAT('|', SUBSTRING(l.numero, 4, 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c2)) > 0)
       AND (CHAR_LENGTH(l.numero) < 7
            OR LOCATE(CONCAT('|', SUBSTRING(l.numero, 6, 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c3)) > 0)
       AND (CHAR_LENGTH(l.numero) < 9
            OR LOCATE(CONCAT('|', SUBSTRING(l.numero, 8, 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c4)) > 0)
       AND (CHAR_LENGTH(l.numero) < 11
            OR LOCATE(CONCAT('|', SUBSTRING(l.numero, 10, 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c5)) > 0)
       AND (CHAR_LENGTH(l.numero) < 13
            OR LOCATE(CONCAT('|', SUBSTRING(l.numero, 12, 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c6)) > 0);
    DELETE FROM premios_pletas WHERE conexion = c;
  END IF;

  -- The factor of each winning line: the agency's value row, else the row that applies to its owner
  -- (its own, else the nearest ancestor's, else the head bank's template). With no row anywhere the
  -- line would be paid a silent zero: the settlement refuses instead, and the statement that called
  -- it undoes everything it changed.
  -- The owners' rows are resolved once for each sub-bank and lottery the winning lines name: joined
  -- to every winning line, the view (a window over every sub-bank's chain) cost seconds on a busy
  -- server late in the day.
  DELETE FROM premios_valores WHERE conexion = c;
  INSERT INTO premios_valores (conexion, codigo_ban, codigo_lot, valor_tri, valor_ter, valor_pun, valor_arr,
                               valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter)
  SELECT c, v.codigo_ban, v.codigo_lot, v.valor_tri, v.valor_ter, v.valor_pun, v.valor_arr, v.valor_apr_tri,
         v.valor_vol_tri, v.valor_vol_ter, v.valor_esq_ter
    FROM (SELECT DISTINCT IF(IFNULL(codigo_ban, '') = '', '0001', codigo_ban) AS ban, cod_loteria AS lot
            FROM premios_calculo WHERE conexion = c) k
    JOIN valores_rec_vigentes v ON v.codigo_ban = k.ban AND v.codigo_lot = k.lot;
  SET v_sin_valores = (SELECT MIN(k.cod_loteria) FROM premios_calculo k
                         LEFT JOIN porcentaje_agencia pa ON pa.codigo_age = k.codigo_age AND pa.codigo_lot = k.cod_loteria
                         LEFT JOIN premios_valores pr
                           ON pr.conexion = c AND pr.codigo_ban = IF(IFNULL(k.codigo_ban, '') = '', '0001', k.codigo_ban)
                          AND pr.codigo_lot = k.cod_loteria
                        WHERE k.conexion = c AND pa.codigo_age IS NULL AND pr.codigo_ban IS NULL);
  IF v_sin_valores IS NOT NULL THEN
    DELETE FROM premios_calculo WHERE conexion = c;
    DELETE FROM premios_valores WHERE conexion = c;
    SET v_mensaje = LEFT(CONCAT('La loteria ', v_sin_valores, ' no tiene valores de premios'), 128);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_mensaje;
  END IF;
  UPDATE premios_calculo k
    LEFT JOIN porcentaje_agencia pa ON pa.codigo_age = k.codigo_age AND pa.codigo_lot = k.cod_loteria
    LEFT JOIN premios_valores pr ON pr.conexion = c AND pr.codigo_ban = IF(IFNULL(k.codigo_ban, '') = '', '0001', k.codigo_ban)
                                AND pr.codigo_lot = k.cod_loteria
     SET k.factor = CASE
           WHEN pa.codigo_age IS NOT NULL THEN b_pre_columna(k.tipo, pa.valor_tri, pa.valor_ter, pa.valor_pun, pa.valor_arr,
                                                             pa.valor_apr_tri, pa.valor_vol_tri, pa.valor_vol_ter, pa.valor_esq_ter)
           ELSE b_pre_columna(k.tipo, pr.valor_tri, pr.valor_ter, pr.valor_pun, pr.valor_arr,
                              pr.valor_apr_tri, pr.valor_vol_tri, pr.valor_vol_ter, pr.valor_esq_ter) END
   WHERE k.conexion = c;
  DELETE FROM premios_valores WHERE conexion = c;
  DELETE FROM premios_calculo WHERE conexion = c AND factor <= 0;

  -- Then the prize rows in scope are locked, through the draw index one lottery at a time (no other
  -- draw's rows; forced: on a small table the optimiser scans it whole and locks every row). A
  -- payment of one of them waits from here to the end. Every read of them below is a
  -- locking read, so it sees the payments made while the winners were found.
  SELECT COUNT(*) INTO v_bloqueadas
    FROM JSON_TABLE(v_alcance, '$[*]' COLUMNS (lot VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) s
    STRAIGHT_JOIN premios_agencia p FORCE INDEX (premios_agencia_sorteo) ON p.fecha = p_fecha AND p.cod_loteria = s.lot
   WHERE (s.lot = v_lot AND p.tipo NOT IN (13, 14)) OR p.tipo IN (13, 14)
     FOR UPDATE;

  -- What the unpaid rows in scope named, before they go.
  SELECT JSON_ARRAYAGG(DISTINCT p.codigo_age), JSON_ARRAYAGG(DISTINCT p.cod_loteria)
    INTO v_ages_antes, v_lots_antes
    FROM JSON_TABLE(v_alcance, '$[*]' COLUMNS (lot VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) s
    STRAIGHT_JOIN premios_agencia p FORCE INDEX (premios_agencia_sorteo) ON p.fecha = p_fecha AND p.cod_loteria = s.lot
   WHERE p.estado = 'N' AND ((s.lot = v_lot AND p.tipo NOT IN (13, 14)) OR p.tipo IN (13, 14))
     FOR UPDATE;
  DELETE p
    FROM JSON_TABLE(v_alcance, '$[*]' COLUMNS (lot VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) s
    STRAIGHT_JOIN premios_agencia p FORCE INDEX (premios_agencia_sorteo) ON p.fecha = p_fecha AND p.cod_loteria = s.lot
   WHERE p.estado = 'N' AND ((s.lot = v_lot AND p.tipo NOT IN (13, 14)) OR p.tipo IN (13, 14));

  -- What stays in scope now is paid rows: read current (this transaction's snapshot may predate a
  -- settlement of the draw that committed while this one waited), they keep their line, which gets no
  -- second row. Those whose line no longer wins are counted.
  SELECT JSON_ARRAYAGG(p.id_ren) INTO v_pagados
    FROM JSON_TABLE(v_alcance, '$[*]' COLUMNS (lot VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) s
    STRAIGHT_JOIN premios_agencia p FORCE INDEX (premios_agencia_sorteo) ON p.fecha = p_fecha AND p.cod_loteria = s.lot
   WHERE p.estado = 'C' AND ((s.lot = v_lot AND p.tipo NOT IN (13, 14)) OR p.tipo IN (13, 14))
     FOR UPDATE;
  SELECT COUNT(*) INTO p_conservados
    FROM JSON_TABLE(IFNULL(v_pagados, '[]'), '$[*]' COLUMNS (id BIGINT UNSIGNED PATH '$')) j
   WHERE NOT EXISTS (SELECT 1 FROM premios_calculo k WHERE k.conexion = c AND k.id_ren = j.id);
  DELETE k FROM premios_calculo k
    JOIN JSON_TABLE(IFNULL(v_pagados, '[]'), '$[*]' COLUMNS (id BIGINT UNSIGNED PATH '$')) j ON j.id = k.id_ren
   WHERE k.conexion = c;

  SELECT COUNT(*), IFNULL(SUM(ROUND(k.monto * k.factor, 2)), 0) INTO p_lineas, p_monto
    FROM premios_calculo k WHERE k.conexion = c;
  INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, cliente,
                               monto, valor_pre, estado, fecha_pago, factor, tipo)
  SELECT k.id_ren, k.fecha, k.codigo_age, k.codigo_ban, k.nro_ticket, k.cod_loteria, k.numero, k.signo, k.cliente,
         k.monto, ROUND(k.monto * k.factor, 2), 'N', NULL, k.factor, k.tipo
    FROM premios_calculo k WHERE k.conexion = c;

  -- Agencies and lotteries whose prize rows changed: those of the deleted rows and of the new ones.
  SELECT JSON_ARRAYAGG(DISTINCT x) INTO p_agencias
    FROM (SELECT k.codigo_age AS x FROM premios_calculo k WHERE k.conexion = c
          UNION
          SELECT j.x FROM JSON_TABLE(IFNULL(v_ages_antes, '[]'), '$[*]' COLUMNS (x VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j) u;
  SELECT JSON_ARRAYAGG(DISTINCT x) INTO p_loterias
    FROM (SELECT k.cod_loteria AS x FROM premios_calculo k WHERE k.conexion = c
          UNION
          SELECT j.x FROM JSON_TABLE(IFNULL(v_lots_antes, '[]'), '$[*]' COLUMNS (x VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j) u;

  DELETE FROM premios_calculo WHERE conexion = c;
END$$

CREATE OR REPLACE FUNCTION b_pre_cargar(p_fecha TEXT, p_loteria TEXT, p_numero TEXT, p_signo TEXT,
                                        p_usuario TEXT, p_banca TEXT)
  RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_resp CHAR(1) DEFAULT '';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('Premiar ', IFNULL(p_loteria, ''), ' ', IFNULL(p_fecha, ''), ' ',
                                           IFNULL(p_numero, ''), ' ', IFNULL(p_signo, '')), 1000);
  DECLARE v_d DATE;
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_lot VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_clase VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_k CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_cfg VARCHAR(40);
  DECLARE v_mega TINYINT DEFAULT 0;
  DECLARE v_cero TINYINT DEFAULT 0;
  DECLARE v_hora TIME;
  DECLARE v_n VARCHAR(30) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT UPPER(TRIM(LEFT(IFNULL(p_numero, ''), 30)));
  DECLARE v_s VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT TRIM(LEFT(IFNULL(p_signo, ''), 100));
  DECLARE v_p1, v_p2 VARCHAR(30) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_c1, v_c2 VARCHAR(3) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_numero VARCHAR(20) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT NULL;
  DECLARE v_signo VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT NULL;
  DECLARE v_cerrado INT;
  DECLARE v_veces INT;
  DECLARE v_lineas, v_conservados INT DEFAULT 0;
  DECLARE v_monto DECIMAL(14,2) DEFAULT 0;
  DECLARE v_agencias, v_loterias LONGTEXT;
  DECLARE i INT DEFAULT 0;

  SET v_d = b_pre_fecha(p_fecha);
  IF v_d IS NULL OR v_d > v_hoy OR v_d < v_hoy - INTERVAL b_cfg_entero('premia_dias', 31) DAY THEN
    SET v_resp = 'F', v_err = 'Fecha fuera del rango de premiacion';
  END IF;

  IF v_resp = '' THEN
    SELECT codigo_lot, UPPER(signo_lot), LEFT(UPPER(signo_lot), 1), IFNULL(lote_cfg, ''), codigo_lot LIKE 'Meg%'
      INTO v_lot, v_clase, v_k, v_cfg, v_mega
      FROM loterias_banca2 WHERE codigo_lot = TRIM(IFNULL(p_loteria, '')) LIMIT 1;
    SET v_cero = SUBSTRING(v_cfg, 9, 1) = '1';
    IF v_lot IS NULL OR IFNULL(v_k, '') = '' OR lote_dia(v_lot, v_d) = 0 THEN
      SET v_resp = 'L', v_err = 'La loteria no juega ese dia';
    ELSE
      SET v_hora = b_pre_hora(v_lot, v_d);
      IF v_hora IS NULL OR v_hora = '00:00:00' THEN
        SET v_resp = 'H', v_err = 'Hora de cierre del sorteo no definida';
      ELSEIF v_d = v_hoy AND ahora() < v_hora THEN
        SET v_resp = 'L', v_err = 'El sorteo no ha cerrado';
      END IF;
    END IF;
  END IF;

  -- The number and sign of the kind, and the forms they are stored in.
  IF v_resp = '' THEN
    IF v_k IN ('N', 'S', 'P') THEN
      IF v_n REGEXP IF(v_k = 'P', '^[0-9]{4}$', '^[0-9]{3}$') THEN
        SET v_numero = v_n, v_signo = '';
      END IF;
      IF v_k = 'S' THEN
        SET v_signo = IF(SUBSTRING(v_cfg, 8, 1) = '1',
                         CASE UPPER(v_s) WHEN 'CA2' THEN 'Ca2' WHEN 'CA1' THEN 'Ca1' WHEN 'CAM' THEN 'CaM' END,
                         IF(UPPER(v_s) IN ('ARI', 'TAU', 'GEM', 'CAN', 'LEO', 'VIR', 'LIB', 'ESC', 'SAG', 'CAP',
                                           'ACU', 'PIC'), UPPER(v_s), NULL));
      END IF;
    ELSEIF v_k = 'F' THEN
      IF v_n REGEXP '^F([0-9]{1,2}|Z0)[+]([0-9]{1,2}|Z0)$' THEN
        SET v_p1 = SUBSTRING_INDEX(SUBSTRING(v_n, 2), '+', 1), v_p2 = SUBSTRING_INDEX(v_n, '+', -1);
        SET v_c1 = b_animal_canon(v_p1, v_cero), v_c2 = b_animal_canon(v_p2, v_cero);
        IF EXISTS (SELECT 1 FROM animalitos WHERE tipo_sorteo = 'F' AND id_animal = v_c1)
           AND EXISTS (SELECT 1 FROM animalitos WHERE tipo_sorteo = 'F' AND id_animal = v_c2) THEN
          SET v_numero = CONCAT(IF(v_c1 = '0', '90', LPAD(v_c1, 2, '0')), IF(v_c2 = '0', '90', LPAD(v_c2, 2, '0'))),
              v_signo = v_s;
        END IF;
      END IF;
    ELSE
      IF LEFT(v_n, 1) = v_k AND SUBSTRING(v_n, 2) REGEXP '^([0-9]{1,2}|Z0)$'
         AND EXISTS (SELECT 1 FROM animalitos WHERE tipo_sorteo = v_k
                        AND id_animal = b_animal_canon(SUBSTRING(v_n, 2), v_cero)) THEN
        SET v_numero = v_n;
        SET v_signo = CASE
          WHEN v_mega THEN CASE UPPER(v_s) WHEN '' THEN '' WHEN 'MEG' THEN 'MEG' END
          WHEN v_clase = 'EA' THEN CASE UPPER(v_s) WHEN 'CA2' THEN 'Ca2' WHEN 'CA1' THEN 'Ca1' WHEN 'CAM' THEN 'CaM' END
          ELSE v_s END;
      END IF;
    END IF;
    IF v_numero IS NULL THEN
      SET v_resp = 'N', v_err = 'Numero no valido para la loteria';
    ELSEIF v_signo IS NULL THEN
      SET v_resp = 'N', v_err = 'Signo no valido para la loteria';
    END IF;
  END IF;

  IF v_resp <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, CONCAT(v_resp, ' ', v_err));
    RETURN v_resp;
  END IF;

  -- The day (no close nor re-settlement of it meanwhile), then the draw.
  CALL b_bloqueo(CONCAT('cierre:', v_d));
  CALL b_bloqueo(LEFT(CONCAT('prem:', v_lot, ':', v_d), 80));
  -- The settlement's working tables (b_pre_liquidar) before any other row of the draw: settlements run one
  -- at a time from here, so none holds a result row another one reads.
  CALL b_bloqueo_turno('liquidar');
  -- A late result of a closed day rewrites the history and the account rows of the agencies whose prizes
  -- change and of every sub-bank above them, known only once the draw is settled: every code's 'acc:'
  -- row is taken here, before the first write, as the day close takes them. (The day's row, taken
  -- through b_bloqueo, makes this read see the close that committed before it.)
  SET v_cerrado = (SELECT COUNT(*) FROM cierre_dia WHERE fecha = v_d);
  IF v_cerrado > 0 THEN
    CALL acc_bloquear(NULL);
  END IF;

  INSERT INTO historico_banca (cod_loteria, fecha, numero, signo, fecha_pre, hora_pre, veces)
  VALUES (v_lot, v_d, v_numero, v_signo, v_hoy, ahora(), 1)
  ON DUPLICATE KEY UPDATE numero = VALUES(numero), signo = VALUES(signo), fecha_pre = VALUES(fecha_pre),
                          hora_pre = VALUES(hora_pre), veces = veces + 1;
  SET v_veces = (SELECT veces FROM historico_banca WHERE cod_loteria = v_lot AND fecha = v_d);
  -- A pre-selected draw of this lottery and date (b_premiar_tri) is drawn now.
  UPDATE premiar SET estado = 'P', hora_sor = TIMESTAMP(v_hoy, ahora())
   WHERE fecha = v_d AND cod_loteria = v_lot AND estado = 'S';

  CALL b_pre_liquidar(v_d, v_lot, v_lineas, v_monto, v_conservados, v_agencias, v_loterias);

  -- A late result of a closed day: the history rows of the touched agencies and their ancestors.
  SELECT COUNT(*) INTO v_cerrado FROM cierre_dia WHERE fecha = v_d LOCK IN SHARE MODE;
  IF v_cerrado > 0 AND IFNULL(JSON_LENGTH(v_agencias), 0) > 0 THEN
    WHILE i < IFNULL(JSON_LENGTH(v_loterias), 0) DO
      CALL b_historia_dia(v_d, JSON_VALUE(v_loterias, CONCAT('$[', i, ']')), v_agencias, 0);
      SET i = i + 1;
    END WHILE;
    -- Their account rows, and those of every sub-bank above them, from d on.
    CALL acc_recalc_red(v_d, v_agencias);
  END IF;

  CALL b_auditar('', p_banca, p_usuario,
                 CONCAT('Premiar ', v_lot, ' ', v_d, ' ', v_numero, ' ', v_signo, ' veces=', v_veces,
                        ' lineas=', v_lineas, ' monto=', v_monto, ' pagados_conservados=', v_conservados));
  -- For the console's end message, on this connection.
  SET @b_pre_conservados = v_conservados;
  RETURN 'X';
END$$

CREATE OR REPLACE FUNCTION b_premiun(p_fecha TEXT, p_loteria TEXT, p_numero TEXT, p_signo TEXT,
                                     p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_resp CHAR(1) DEFAULT '';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('Premiar ', IFNULL(p_loteria, ''), ' ', IFNULL(p_fecha, ''), ' ',
                                           IFNULL(p_numero, ''), ' ', IFNULL(p_signo, '')), 1000);

  IF b_sesion_ok('b_premiun', 4) <> '' THEN
    SET @acc_fuera_codigos = '';
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, b_sesion_ok('b_premiun', 4));
    RETURN 'A';
  END IF;
  SET @acc_fuera_codigos = '';

  IF IFNULL(p_banca, '') <> '0001' THEN
    SET v_resp = 'A', v_err = 'Solo la banca principal carga resultados';
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 4);
    IF v_err <> '' THEN
      SET v_resp = 'A';
    END IF;
  END IF;

  IF v_resp <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, CONCAT(v_resp, ' ', v_err));
    RETURN v_resp;
  END IF;

  SET v_resp = b_pre_cargar(p_fecha, p_loteria, p_numero, p_signo, p_usuario, p_banca);
  CALL b_vigia_desmarcar();
  RETURN v_resp;
END$$

DELIMITER ;
