-- The prizes of terminal plays (premios_ter of the sales history) for the play analyses, called inside
-- their SELECT lists, often with a column of the grouped table as an argument:
--
--   b_sum_pre_ana_rec(scope, lotteries, from, to, 'C', '')
--       scope: a sub-bank code (its own rows of historico_ganancias_rec) or 'TT' (the first-level
--       rows, cod_padre '': the whole network once; '0001' reads the same).
--   b_sum_pre_ana_age(scope, lotteries, from, to, 'C', '')
--       scope: an agency code (its rows of historico_ganancias), 'TT' (every agency; '0001' the same),
--       or a sub-bank code: the agencies of its sub-tree as the tree stood on each day (arbol_dia).
--   lotteries: 'TT' every lottery, 'TN' the lotteries proper (lote_config(L, 3) = '1'), 'TS' the
--       figures (lote_config(L, 3) = '0'), anything else one lottery code.
--   The fifth and sixth arguments are accepted and ignored. The answer is 0.00 when nothing matches.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_sum_pre_ana_rec(p_codigo VARCHAR(10), p_loterias VARCHAR(40), p_desde DATE,
                                             p_hasta DATE, p_clase TEXT, p_extra TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_tt TINYINT DEFAULT IFNULL(p_codigo, 'TT') IN ('TT', '0001');
  RETURN IFNULL((
    SELECT SUM(h.premios_ter) FROM historico_ganancias_rec h
     WHERE h.fecha BETWEEN p_desde AND p_hasta
       AND IF(v_tt, h.cod_padre = '', h.cod_agencia = p_codigo)
       AND (p_loterias = 'TT'
            OR (p_loterias = 'TN' AND h.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                                         WHERE lote_config(codigo_lot, 3) = '1'))
            OR (p_loterias = 'TS' AND h.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                                         WHERE lote_config(codigo_lot, 3) = '0'))
            OR (p_loterias NOT IN ('TT', 'TN', 'TS') AND h.cod_loteria = p_loterias))), 0);
END$$

CREATE OR REPLACE FUNCTION b_sum_pre_ana_age(p_codigo VARCHAR(10), p_loterias VARCHAR(40), p_desde DATE,
                                             p_hasta DATE, p_clase TEXT, p_extra TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  IF IFNULL(p_codigo, 'TT') IN ('TT', '0001')
     OR EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo) THEN
    RETURN IFNULL((
      SELECT SUM(h.premios_ter) FROM historico_ganancias h
       WHERE h.fecha BETWEEN p_desde AND p_hasta
         AND (IFNULL(p_codigo, 'TT') IN ('TT', '0001') OR h.cod_agencia = p_codigo)
         AND (p_loterias = 'TT'
              OR (p_loterias = 'TN' AND h.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                                           WHERE lote_config(codigo_lot, 3) = '1'))
              OR (p_loterias = 'TS' AND h.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                                           WHERE lote_config(codigo_lot, 3) = '0'))
              OR (p_loterias NOT IN ('TT', 'TN', 'TS') AND h.cod_loteria = p_loterias))), 0);
  END IF;
  RETURN IFNULL((
    WITH RECURSIVE bajo (fecha, codigo) AS (
      SELECT fecha, codigo_ban FROM arbol_dia WHERE fecha BETWEEN p_desde AND p_hasta AND codigo_ban = p_codigo
      UNION ALL
      SELECT d.fecha, d.codigo_ban FROM arbol_dia d JOIN bajo b ON d.fecha = b.fecha AND d.codigo_pad = b.codigo)
    SELECT SUM(h.premios_ter) FROM historico_ganancias h JOIN bajo b ON h.fecha = b.fecha AND h.cod_banca = b.codigo
     WHERE p_loterias = 'TT'
        OR (p_loterias = 'TN' AND h.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                                     WHERE lote_config(codigo_lot, 3) = '1'))
        OR (p_loterias = 'TS' AND h.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                                     WHERE lote_config(codigo_lot, 3) = '0'))
        OR (p_loterias NOT IN ('TT', 'TN', 'TS') AND h.cod_loteria = p_loterias)), 0);
END$$

DELIMITER ;
