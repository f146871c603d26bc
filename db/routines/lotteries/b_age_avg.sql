-- The averages of an agency's commission and prize values, over the lotteries active for it
-- (porcentaje_agencia.estado_lot 'A'); 0 when it has none.
--   b_age_avg_ter(agency)        commission on terminals (valor_por_ter)
--   b_age_avg_por(agency)        commission on triples (valor_por)
--   b_age_avg_gan(agency)        profit share (valor_gan)
--   b_age_avg_pre(agency, kind)  prize of a triple (valor_tri) over the lotteries of that kind
--                                (sig_lot: 'N' without sign, 'S' with sign, upper or lower case)
DELIMITER $$

CREATE OR REPLACE FUNCTION b_age_avg_ter(p_agencia TEXT) RETURNS DECIMAL(6,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(valor_por_ter), 2) FROM porcentaje_agencia
                  WHERE codigo_age = p_agencia AND estado_lot = 'A'), 0)$$

CREATE OR REPLACE FUNCTION b_age_avg_por(p_agencia TEXT) RETURNS DECIMAL(6,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(valor_por), 2) FROM porcentaje_agencia
                  WHERE codigo_age = p_agencia AND estado_lot = 'A'), 0)$$

CREATE OR REPLACE FUNCTION b_age_avg_gan(p_agencia TEXT) RETURNS DECIMAL(6,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(valor_gan), 2) FROM porcentaje_agencia
                  WHERE codigo_age = p_agencia AND estado_lot = 'A'), 0)$$

CREATE OR REPLACE FUNCTION b_age_avg_pre(p_agencia TEXT, p_clase TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(p.valor_tri), 2) FROM porcentaje_agencia p
                   JOIN loterias_banca2 l ON l.codigo_lot = p.codigo_lot
                  WHERE p.codigo_age = p_agencia AND p.estado_lot = 'A' AND LEFT(l.signo_lot, 1) = p_clase), 0)$$

DELIMITER ;
