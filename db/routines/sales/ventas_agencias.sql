-- Lookups of the agencies' sales report:
--
--   ventanrec(sub-bank, from, to)   the sub-bank's own commission over the period: the sum of
--                                   brutas - netas of its rows in historico_ganancias_rec (C_R of its
--                                   premia mode); 0.00 when it has no row.
--   CualGrupo(agency)               the first group of the agency's groups text ("/01/07/" gives
--                                   '01'); '' when it has none. An agency in several groups answers
--                                   only its first one (b_cualgrupo tells membership of any).
DELIMITER $$

CREATE OR REPLACE FUNCTION ventanrec(p_banca VARCHAR(10), p_desde DATE, p_hasta DATE) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT SUM(h.brutas - h.netas) FROM historico_ganancias_rec h
                  WHERE h.cod_agencia = p_banca AND h.fecha BETWEEN p_desde AND p_hasta), 0);
END$$

CREATE OR REPLACE FUNCTION CualGrupo(p_agencia TEXT) RETURNS VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  -- Leading separators skipped, then the text up to the next "/".
  RETURN SUBSTRING_INDEX(TRIM(LEADING '/' FROM
           IFNULL((SELECT grupo FROM agencias_banca WHERE codigo_age = p_agencia LIMIT 1), '')), '/', 1);
END$$

DELIMITER ;
