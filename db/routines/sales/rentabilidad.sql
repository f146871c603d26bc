-- The profitability of the sub-banks, read from historico_ganancias_rec.
--
--   b_renta_receptor(receptor, banca) -> whose rows a profitability query reads: '' for the
--   first-level rows (the head bank's view of all its sub-banks), otherwise the code whose own rows
--   are read. "Todos" (or nothing) is what the global report shows the caller: the first-level rows at
--   the head bank, the console's own row at a sub-bank console. A code is that sub-bank's own rows; the
--   head bank's own code reads as "Todos". Whether a code lies in the caller's sub-tree is checked by
--   the caller with b_identidad.
--
--   bl_ana_rent(receptor, desde, hasta, producto, tipo, operadora, banca, usuario, token): one row per
--   operator ("recope"), per product with its operator ("recpro"), per lottery with its product and
--   operator ("reclot"), or per product of the given operator ("recopedet", narrowed to one product
--   when `producto` names one; "Todos" or '' for all). Columns operadora, producto, loteria (the ones a
--   kind does not group by are ''), and the sums over the scope and dates:
--     ventas    = sum(brutas)
--     comision  = sum(brutas - netas)
--     premios   = sum(premios)
--     utilidad  = sum(netas - premios)
--     pv, pc, pp, pu  the row's share of its column's total, in percent with two decimals (0 when the
--                     total is 0)
--     ppd       the row's prizes as a percentage of its sales (0 without sales)
--   Largest sales first. The caller needs right 62; every refusal raises SQLSTATE '45000'.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_renta_receptor(p_receptor TEXT, p_banca TEXT) RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_rece VARCHAR(60) DEFAULT TRIM(IFNULL(p_receptor, ''));
  IF v_rece = '' OR v_rece = 'Todos' THEN
    RETURN IF(p_banca = '0001', '', LEFT(p_banca, 10));
  END IF;
  RETURN IF(v_rece = '0001', '', LEFT(v_rece, 10));
END$$

-- A date as the console sends it ('yyyymmdd' or 'yyyy-mm-dd'); NULL for a text that is no date.
CREATE OR REPLACE FUNCTION b_renta_fecha(p_texto TEXT) RETURNS DATE
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_texto VARCHAR(20) DEFAULT TRIM(IFNULL(p_texto, ''));
  DECLARE CONTINUE HANDLER FOR SQLEXCEPTION RETURN NULL;
  IF v_texto NOT REGEXP '^[0-9]{8}$' AND v_texto NOT REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
    RETURN NULL;
  END IF;
  RETURN STR_TO_DATE(REPLACE(v_texto, '-', ''), '%Y%m%d');
END$$

CREATE OR REPLACE PROCEDURE bl_ana_rent(IN p_receptor TEXT, IN p_desde TEXT, IN p_hasta TEXT, IN p_producto TEXT,
                                        IN p_tipo TEXT, IN p_operadora TEXT, IN p_banca TEXT, IN p_usuario TEXT,
                                        IN p_token TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_ana_rent', p_receptor, p_desde, p_hasta, p_producto, p_tipo,
                                              p_operadora), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_rece VARCHAR(60) DEFAULT TRIM(IFNULL(p_receptor, ''));
  DECLARE v_tipo VARCHAR(20) DEFAULT TRIM(IFNULL(p_tipo, ''));
  DECLARE v_ope VARCHAR(40) DEFAULT TRIM(IFNULL(p_operadora, ''));
  DECLARE v_prod VARCHAR(40) DEFAULT TRIM(IFNULL(p_producto, ''));
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_cod VARCHAR(10);

  CALL b_sesion_exige('bl_ana_rent', 62);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, IF(v_rece IN ('', 'Todos'), '', v_rece), 62);
  IF v_err = '' THEN
    SET v_desde = b_renta_fecha(p_desde), v_hasta = b_renta_fecha(p_hasta);
    IF v_desde IS NULL OR v_hasta IS NULL THEN
      SET v_err = 'Las fechas de la consulta no son validas';
    ELSEIF v_tipo NOT IN ('recope', 'recpro', 'reclot', 'recopedet') THEN
      SET v_err = 'Tipo de reporte no reconocido';
    ELSEIF v_tipo = 'recopedet' AND v_ope = '' THEN
      SET v_err = 'Debe indicar la operadora';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;
  SET v_cod = b_renta_receptor(v_rece, p_banca);
  IF v_prod = 'Todos' THEN
    SET v_prod = '';
  END IF;

  WITH filas AS (
    SELECT IFNULL(l.operadora, '') AS operadora, IFNULL(l.producto, '') AS producto, h.cod_loteria AS loteria,
           h.brutas, h.netas, h.premios
      FROM historico_ganancias_rec h
      LEFT JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria
     WHERE h.fecha BETWEEN v_desde AND v_hasta
       AND ((v_cod = '' AND h.cod_padre = '') OR (v_cod <> '' AND h.cod_agencia = v_cod))
  ), grupos AS (
    SELECT operadora,
           IF(v_tipo = 'recope', '', producto) AS producto,
           IF(v_tipo = 'reclot', loteria, '') AS loteria,
           SUM(brutas) AS ventas, SUM(brutas - netas) AS comision, SUM(premios) AS premios,
           SUM(netas - premios) AS utilidad
      FROM filas
     WHERE v_tipo <> 'recopedet' OR (operadora = v_ope AND (v_prod = '' OR producto = v_prod))
     GROUP BY 1, 2, 3
  ), totales AS (
    SELECT g.*, SUM(ventas) OVER () AS tv, SUM(comision) OVER () AS tc, SUM(premios) OVER () AS tp,
           SUM(utilidad) OVER () AS tu
      FROM grupos g
  )
  SELECT operadora, producto, loteria,
         ventas,   CAST(IF(tv = 0, 0, ROUND(ventas * 100 / tv, 2)) AS DECIMAL(20,2)) AS pv,
         comision, CAST(IF(tc = 0, 0, ROUND(comision * 100 / tc, 2)) AS DECIMAL(20,2)) AS pc,
         premios,  CAST(IF(tp = 0, 0, ROUND(premios * 100 / tp, 2)) AS DECIMAL(20,2)) AS pp,
         utilidad, CAST(IF(tu = 0, 0, ROUND(utilidad * 100 / tu, 2)) AS DECIMAL(20,2)) AS pu,
         CAST(IF(ventas = 0, 0, ROUND(premios * 100 / ventas, 2)) AS DECIMAL(20,2)) AS ppd
    FROM totales
   ORDER BY ventas DESC, operadora, producto, loteria;
END$$

DELIMITER ;
