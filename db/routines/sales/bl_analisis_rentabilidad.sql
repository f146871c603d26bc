-- bl_analisis_rentabilidad(document): the sales against the prizes by digit count (four, three and two
-- digits, the b4/p4, b3/p3, b2/p2 columns of the history rows). The document is one JSON object whose
-- "tiprep" names the report:
--   rec_pro_v_p   the products of operator "operadora" for the sub-banks of "rec"
--   rec_lot_v_p   the lotteries of product "producto" of operator "operadora" for "rec"
-- with "rec" (a sub-bank code or "Todos", read as bl_ana_rent reads it: b_renta_receptor), "f1" and
-- "f2" (the first and last date), "producto" ("Todos" for every product of the operator) and the
-- caller "ban", "usu", "tok". Every key is required. Rows: operadora, producto, lot ('' on the product
-- level), v4, p4, por4, v3, p3, por3, v2, p2, por2, where porN is pN as a percentage of vN with two
-- decimals (0 without sales), largest sales first. A document that does not parse, is not an object or
-- lacks a key is refused, as are an unknown report and a caller who may not see "rec" (right 62).
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_analisis_rentabilidad(IN p_json LONGTEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT 'bl_analisis_rentabilidad';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_usu, v_ban, v_tok, v_tipo, v_rece, v_ope, v_prod TEXT DEFAULT '';
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_cod VARCHAR(10);
  DECLARE v_clave VARCHAR(20);

  CALL b_sesion_exige('bl_analisis_rentabilidad', 62);
  IF p_json IS NULL OR NOT JSON_VALID(p_json) OR JSON_TYPE(p_json) <> 'OBJECT' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'El documento de la consulta no es valido');
  END IF;
  SET v_texto = LEFT(CONCAT('bl_analisis_rentabilidad ', p_json), 1000);
  SET v_clave = CASE
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.rec') THEN 'rec'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.f1') THEN 'f1'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.f2') THEN 'f2'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.tiprep') THEN 'tiprep'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.operadora') THEN 'operadora'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.producto') THEN 'producto'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.ban') THEN 'ban'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.usu') THEN 'usu'
    WHEN NOT JSON_CONTAINS_PATH(p_json, 'one', '$.tok') THEN 'tok'
  END;
  IF v_clave IS NOT NULL THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, CONCAT('Falta el dato ', v_clave, ' en la consulta'));
  END IF;
  SET v_usu = IFNULL(JSON_VALUE(p_json, '$.usu'), ''),
      v_ban = IFNULL(JSON_VALUE(p_json, '$.ban'), ''),
      v_tok = IFNULL(JSON_VALUE(p_json, '$.tok'), ''),
      v_tipo = TRIM(IFNULL(JSON_VALUE(p_json, '$.tiprep'), '')),
      v_rece = TRIM(IFNULL(JSON_VALUE(p_json, '$.rec'), '')),
      v_ope = TRIM(IFNULL(JSON_VALUE(p_json, '$.operadora'), '')),
      v_prod = TRIM(IFNULL(JSON_VALUE(p_json, '$.producto'), ''));

  SET v_err = b_identidad(v_usu, v_ban, v_tok, IF(v_rece IN ('', 'Todos'), '', v_rece), 62);
  IF v_err = '' THEN
    SET v_desde = b_renta_fecha(JSON_VALUE(p_json, '$.f1')), v_hasta = b_renta_fecha(JSON_VALUE(p_json, '$.f2'));
    IF v_desde IS NULL OR v_hasta IS NULL THEN
      SET v_err = 'Las fechas de la consulta no son validas';
    ELSEIF v_tipo NOT IN ('rec_pro_v_p', 'rec_lot_v_p') THEN
      SET v_err = 'Tipo de reporte no reconocido';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_ban, v_usu, v_texto, v_err);
  END IF;
  SET v_cod = b_renta_receptor(v_rece, v_ban);
  IF v_prod = 'Todos' THEN
    SET v_prod = '';
  END IF;

  WITH grupos AS (
    SELECT IFNULL(l.operadora, '') AS operadora, IFNULL(l.producto, '') AS producto,
           IF(v_tipo = 'rec_lot_v_p', h.cod_loteria, '') AS lot,
           SUM(h.b4) AS v4, SUM(h.p4) AS p4, SUM(h.b3) AS v3, SUM(h.p3) AS p3, SUM(h.b2) AS v2, SUM(h.p2) AS p2
      FROM historico_ganancias_rec h
      LEFT JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria
     WHERE h.fecha BETWEEN v_desde AND v_hasta
       AND ((v_cod = '' AND h.cod_padre = '') OR (v_cod <> '' AND h.cod_agencia = v_cod))
       AND IFNULL(l.operadora, '') = v_ope
       AND (v_prod = '' OR IFNULL(l.producto, '') = v_prod)
     GROUP BY 1, 2, 3
  )
  SELECT operadora, producto, lot,
         v4, p4, CAST(IF(v4 = 0, 0, ROUND(p4 * 100 / v4, 2)) AS DECIMAL(20,2)) AS por4,
         v3, p3, CAST(IF(v3 = 0, 0, ROUND(p3 * 100 / v3, 2)) AS DECIMAL(20,2)) AS por3,
         v2, p2, CAST(IF(v2 = 0, 0, ROUND(p2 * 100 / v2, 2)) AS DECIMAL(20,2)) AS por2
    FROM grupos
   ORDER BY v4 + v3 + v2 DESC, producto, lot;
END$$

DELIMITER ;
