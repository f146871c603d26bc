-- The averages of a sub-bank's own commission and prize values (porcentaje_receptor, whose
-- codigo_age holds the sub-bank's code), over the lotteries active for it (estado_lot 'A'); 0 when it
-- has none. The receiver editor shows them for the sub-bank it loads.
--   b_rec_avg_ter(code)        commission on terminals (valor_por_ter)
--   b_rec_avg_por(code)        commission on triples (valor_por)
--   b_rec_avg_gan(code)        profit share (valor_gan)
--   b_rec_avg_pre(code, kind)  prize of a triple (valor_tri) over the lotteries of that kind
--                              (sig_lot: 'N' without sign, 'S' with sign, upper or lower case)
DELIMITER $$

CREATE OR REPLACE FUNCTION b_rec_avg_ter(p_codigo TEXT) RETURNS DECIMAL(6,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(valor_por_ter), 2) FROM porcentaje_receptor
                  WHERE codigo_age = p_codigo AND estado_lot = 'A'), 0)$$

CREATE OR REPLACE FUNCTION b_rec_avg_por(p_codigo TEXT) RETURNS DECIMAL(6,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(valor_por), 2) FROM porcentaje_receptor
                  WHERE codigo_age = p_codigo AND estado_lot = 'A'), 0)$$

CREATE OR REPLACE FUNCTION b_rec_avg_gan(p_codigo TEXT) RETURNS DECIMAL(6,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(valor_gan), 2) FROM porcentaje_receptor
                  WHERE codigo_age = p_codigo AND estado_lot = 'A'), 0)$$

CREATE OR REPLACE FUNCTION b_rec_avg_pre(p_codigo TEXT, p_clase TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
  RETURN IFNULL((SELECT ROUND(AVG(p.valor_tri), 2) FROM porcentaje_receptor p
                   JOIN loterias_banca2 l ON l.codigo_lot = p.codigo_lot
                  WHERE p.codigo_age = p_codigo AND p.estado_lot = 'A' AND LEFT(l.signo_lot, 1) = p_clase), 0)$$

DELIMITER ;
