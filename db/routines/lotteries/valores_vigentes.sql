-- The value row that applies to each sub-bank and lottery, and the head bank's template row of a new
-- lottery.
--
--   valores_rec_vigentes (view): one row per sub-bank (the head bank '0001' included) and lottery that
--     has a value row somewhere up its chain: its own porcentaje_receptor row, else its parent's, and so
--     on up to the head bank's template row; `origen` names the sub-bank whose row it is. This is the
--     row the creation rule would have copied, so a sub-bank or agency that lacks a row of its own is
--     priced and paid as if it had been created after its ancestors' rows: never with a silent zero.
--     A (sub-bank, lottery) missing here has no row anywhere up its chain.
--
--   loterias_banca2_plantilla (trigger): a lottery added to the catalogue gets the head bank's
--     template row ('0001', zeros, state 'D') unless one is there already.
CREATE OR REPLACE VIEW valores_rec_vigentes AS
SELECT t.codigo_ban, t.codigo_lot, t.origen, t.valor_por, t.valor_por_ter, t.valor_gan, t.valor_tri, t.valor_ter,
       t.valor_pun, t.valor_arr, t.valor_apr_tri, t.valor_vol_tri, t.valor_vol_ter, t.valor_esq_ter
  FROM (SELECT c.codigo_ban, r.codigo_lot, r.codigo_age AS origen, r.valor_por, r.valor_por_ter, r.valor_gan,
               r.valor_tri, r.valor_ter, r.valor_pun, r.valor_arr, r.valor_apr_tri, r.valor_vol_tri,
               r.valor_vol_ter, r.valor_esq_ter,
               ROW_NUMBER() OVER (PARTITION BY c.codigo_ban, r.codigo_lot ORDER BY c.dist) AS n
          FROM (SELECT codigo AS codigo_ban, ancestro, dist FROM arbol_rec
                UNION ALL
                SELECT codigo_ban, '0001', 32767 FROM datos_banca
                UNION ALL
                SELECT '0001', '0001', 32767) c
          JOIN porcentaje_receptor r ON r.codigo_age = c.ancestro) t
 WHERE t.n = 1;

DELIMITER $$

CREATE OR REPLACE TRIGGER loterias_banca2_plantilla AFTER INSERT ON loterias_banca2 FOR EACH ROW
BEGIN
  INSERT IGNORE INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot) VALUES ('0001', NEW.codigo_lot, 'D');
END$$

DELIMITER ;
