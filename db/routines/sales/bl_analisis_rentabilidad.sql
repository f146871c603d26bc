-- bl_analisis_rentabilidad(document): one JSON object whose "tiprep" names the report. Every member of
-- a kind is required; a document that does not parse, is not an object or lacks a member is refused,
-- as are an unknown report and a caller who may not see the sub-bank or agency asked for. Dates "f1"
-- and "f2" are 'yyyymmdd' (a JSON number or string) or 'yyyy-mm-dd'; "ban", "usu", "tok" the caller.
--
-- Sub-bank kinds (right 62; members rec, f1, f2, tiprep, operadora, producto, ban, usu, tok): sales
-- against prizes by digit count (the b4/p4, b3/p3, b2/p2 columns of the history rows):
--   rec_pro_v_p   the products of operator "operadora" for the sub-banks of "rec"
--   rec_lot_v_p   the lotteries of product "producto" of operator "operadora" for "rec"
-- "rec" is read as bl_ana_rent reads it (b_renta_receptor); "producto" "Todos" is every product of the
-- operator. Rows: operadora, producto, lot ('' on the product level), v4, p4, por4, v3, p3, por3, v2,
-- p2, por2, where porN is pN as a percentage of vN with two decimals (0 without sales), largest sales
-- first.
--
-- Agency kinds (right 97), over the agency history (historico_ganancias) in the range, each row of it
-- counted for the sub-bank that owned the agency that day (cod_banca), and only where that sub-bank
-- lies in the caller's sub-tree:
--   agencias    members rec, f1, f2, lim, tiprep, producto, operadora, gru, orderby, ban, usu, tok.
--               The agencies of "rec" ("Todos": the caller's sub-tree; a code: that sub-bank's whole
--               sub-tree, refused outside the caller's), narrowed by group "gru" ("Todos" or a group
--               code the agency belongs to), "operadora" ("Todas" or one) and "producto" ("Todos" or
--               one). Rows Receptor, Agencia, nombre, ventas, pven, comision, premios, ppre, utilidad,
--               puti, pprd, ordered by utilidad ("orderby" "Descendente": largest first; otherwise
--               smallest first; ties by agency) and cut to "lim" agencies after sorting (an empty,
--               non-numeric or zero limit lists 20).
--   agedetalle  members age, f1, f2, lim, tiprep, producto, operadora, gru, orderby, ban, usu, tok.
--               One agency, one row per product (producto and the same figures), ordered as above;
--               "lim" counts agencies and does not cut products.
--   agepremio   members age, f1, f2, tiprep, producto, ban, usu, tok. The prize rows of that agency and
--               product (premios_agencia, paid or not): fecha as dd/mm/yyyy, loteria, nro_ticket,
--               numero, signo, monto, premio (valor_pre) and factor as the settlement stored it, by
--               date, ticket and line.
-- The figures: ventas = sum(brutas), comision = sum(brutas - netas), premios = sum(premios), utilidad =
-- sum(netas - premios); pven, ppre, puti the row's share of the total of every matching row (all the
-- agencies before the cut; the agency's products), in percent with two decimals (0 when the total is
-- 0); pprd the row's prizes as a percentage of its sales (0 without sales).
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_analisis_rentabilidad(IN p_json LONGTEXT)
  READS SQL DATA
BEGIN
  DECLARE v_valido TINYINT DEFAULT IFNULL(JSON_VALID(p_json), 0) AND IFNULL(JSON_TYPE(p_json), '') = 'OBJECT';
  DECLARE v_tipo TEXT DEFAULT IF(v_valido, TRIM(IFNULL(JSON_VALUE(p_json, '$.tiprep'), '')), '');
  DECLARE v_agencias TINYINT DEFAULT v_tipo IN ('agencias', 'agedetalle', 'agepremio');
  DECLARE v_texto TEXT DEFAULT 'bl_analisis_rentabilidad';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_usu, v_ban, v_tok, v_rece, v_ope, v_prod, v_age, v_gru, v_lim_txt, v_orden TEXT DEFAULT '';
  DECLARE v_claves, v_falta TEXT DEFAULT '';
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_cod, v_raiz, v_codigo VARCHAR(10);
  DECLARE v_lim INT DEFAULT 20;
  DECLARE v_desc TINYINT DEFAULT 0;

  CALL b_sesion_exige('bl_analisis_rentabilidad', IF(v_agencias, 97, 62));
  IF NOT v_valido THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'El documento de la consulta no es valido');
  END IF;
  SET v_texto = LEFT(CONCAT('bl_analisis_rentabilidad ', p_json), 1000);
  -- The members each kind needs, in the order the console writes them.
  SET v_claves = CASE v_tipo
    WHEN 'agencias' THEN 'rec,f1,f2,lim,tiprep,producto,operadora,gru,orderby,ban,usu,tok'
    WHEN 'agedetalle' THEN 'age,f1,f2,lim,tiprep,producto,operadora,gru,orderby,ban,usu,tok'
    WHEN 'agepremio' THEN 'age,f1,f2,tiprep,producto,ban,usu,tok'
    ELSE 'rec,f1,f2,tiprep,operadora,producto,ban,usu,tok'
  END;
  WHILE v_claves <> '' AND v_falta = '' DO
    IF NOT JSON_CONTAINS_PATH(p_json, 'one', CONCAT('$.', SUBSTRING_INDEX(v_claves, ',', 1))) THEN
      SET v_falta = SUBSTRING_INDEX(v_claves, ',', 1);
    END IF;
    SET v_claves = IF(LOCATE(',', v_claves) = 0, '', SUBSTRING(v_claves, LOCATE(',', v_claves) + 1));
  END WHILE;
  IF v_falta <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, CONCAT('Falta el dato ', v_falta, ' en la consulta'));
  END IF;
  SET v_usu = IFNULL(JSON_VALUE(p_json, '$.usu'), ''),
      v_ban = IFNULL(JSON_VALUE(p_json, '$.ban'), ''),
      v_tok = IFNULL(JSON_VALUE(p_json, '$.tok'), ''),
      v_rece = TRIM(IFNULL(JSON_VALUE(p_json, '$.rec'), '')),
      v_age = TRIM(IFNULL(JSON_VALUE(p_json, '$.age'), '')),
      v_ope = TRIM(IFNULL(JSON_VALUE(p_json, '$.operadora'), '')),
      v_prod = TRIM(IFNULL(JSON_VALUE(p_json, '$.producto'), '')),
      v_gru = TRIM(IFNULL(JSON_VALUE(p_json, '$.gru'), '')),
      v_lim_txt = TRIM(IFNULL(JSON_VALUE(p_json, '$.lim'), '')),
      v_orden = TRIM(IFNULL(JSON_VALUE(p_json, '$.orderby'), ''));

  -- Whose figures: a sub-bank code (rec) or the owner of an agency (age); an unknown agency is checked
  -- as a code of its own, so it lies in no console's sub-tree but the head bank's.
  SET v_codigo = LEFT(CASE
    WHEN v_tipo IN ('agedetalle', 'agepremio') THEN IF(cualbanca(v_age) = '', v_age, cualbanca(v_age))
    ELSE IF(v_rece IN ('', 'Todos'), '', v_rece)
  END, 10);
  SET v_err = b_identidad(v_usu, v_ban, v_tok, v_codigo, IF(v_agencias, 97, 62));
  IF v_err = '' THEN
    SET v_desde = b_renta_fecha(JSON_VALUE(p_json, '$.f1')), v_hasta = b_renta_fecha(JSON_VALUE(p_json, '$.f2'));
    IF v_desde IS NULL OR v_hasta IS NULL THEN
      SET v_err = 'Las fechas de la consulta no son validas';
    ELSEIF v_tipo NOT IN ('rec_pro_v_p', 'rec_lot_v_p', 'agencias', 'agedetalle', 'agepremio') THEN
      SET v_err = 'Tipo de reporte no reconocido';
    ELSEIF v_tipo IN ('agedetalle', 'agepremio') AND v_age = '' THEN
      SET v_err = 'Debe indicar la agencia';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_ban, v_usu, v_texto, v_err);
  END IF;
  IF v_prod IN ('', 'Todos') THEN
    SET v_prod = '';
  END IF;

  IF NOT v_agencias THEN
    SET v_cod = b_renta_receptor(v_rece, v_ban);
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
  ELSEIF v_tipo = 'agepremio' THEN
    SELECT DATE_FORMAT(p.fecha, '%d/%m/%Y') AS fecha, p.cod_loteria AS loteria, p.nro_ticket, p.numero, p.signo,
           p.monto, p.valor_pre AS premio, p.factor
      FROM premios_agencia p
      LEFT JOIN loterias_banca2 l ON l.codigo_lot = p.cod_loteria
     WHERE p.codigo_age = v_age
       AND p.fecha BETWEEN v_desde AND v_hasta
       AND (v_prod = '' OR IFNULL(l.producto, '') = v_prod)
       AND (v_ban = '0001' OR p.codigo_ban IN (SELECT codigo FROM arbol_rec WHERE ancestro = v_ban))
     ORDER BY p.fecha, p.nro_ticket, p.id_premio;
  ELSE
    -- The sub-tree read: the caller's, or the code asked for (already checked to lie inside it).
    SET v_raiz = LEFT(IF(v_tipo = 'agencias' AND v_rece NOT IN ('', 'Todos'), v_rece, v_ban), 10);
    IF v_lim_txt REGEXP '^[0-9]{1,9}$' AND CAST(v_lim_txt AS UNSIGNED) > 0 THEN
      SET v_lim = CAST(v_lim_txt AS UNSIGNED);
    END IF;
    SET v_desc = v_orden = 'Descendente';
    IF v_ope IN ('', 'Todas') THEN
      SET v_ope = '';
    END IF;
    IF v_gru IN ('', 'Todos') THEN
      SET v_gru = '';
    END IF;
    DROP TEMPORARY TABLE IF EXISTS t_renta_agencias;
    CREATE TEMPORARY TABLE t_renta_agencias AS
    WITH filas AS (
      SELECT h.cod_banca, h.cod_agencia, IFNULL(l.producto, '') AS producto, h.brutas, h.netas, h.premios
        FROM historico_ganancias h
        LEFT JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria
        LEFT JOIN agencias_banca a ON a.codigo_age = h.cod_agencia
       WHERE h.fecha BETWEEN v_desde AND v_hasta
         AND (v_raiz = '0001' OR h.cod_banca IN (SELECT codigo FROM arbol_rec WHERE ancestro = v_raiz))
         AND (v_ban = '0001' OR h.cod_banca IN (SELECT codigo FROM arbol_rec WHERE ancestro = v_ban))
         AND (v_tipo <> 'agedetalle' OR h.cod_agencia = v_age)
         AND (v_ope = '' OR IFNULL(l.operadora, '') = v_ope)
         AND (v_prod = '' OR IFNULL(l.producto, '') = v_prod)
         AND (v_gru = '' OR LOCATE(CONCAT('/', v_gru, '/'), IFNULL(a.grupo, '')) > 0)
    ), grupos AS (
      -- An agency is counted for the sub-bank that owned it on each day; the products of one agency.
      SELECT IF(v_tipo = 'agencias', cod_banca, '') AS receptor, IF(v_tipo = 'agencias', cod_agencia, '') AS agencia,
             IF(v_tipo = 'agencias', '', producto) AS producto,
             SUM(brutas) AS ventas, SUM(brutas - netas) AS comision, SUM(premios) AS premios,
             SUM(netas - premios) AS utilidad
        FROM filas
       GROUP BY 1, 2, 3
    ), totales AS (
      SELECT g.*, SUM(ventas) OVER () AS tv, SUM(premios) OVER () AS tp, SUM(utilidad) OVER () AS tu,
             ROW_NUMBER() OVER (ORDER BY IF(v_desc, -utilidad, utilidad), agencia, receptor, producto) AS puesto
        FROM grupos g
    )
    SELECT t.receptor, t.agencia, t.producto, t.puesto, t.ventas,
           CAST(IF(tv = 0, 0, ROUND(t.ventas * 100 / tv, 2)) AS DECIMAL(20,2)) AS pven,
           t.comision, t.premios,
           CAST(IF(tp = 0, 0, ROUND(t.premios * 100 / tp, 2)) AS DECIMAL(20,2)) AS ppre,
           t.utilidad,
           CAST(IF(tu = 0, 0, ROUND(t.utilidad * 100 / tu, 2)) AS DECIMAL(20,2)) AS puti,
           CAST(IF(t.ventas = 0, 0, ROUND(t.premios * 100 / t.ventas, 2)) AS DECIMAL(20,2)) AS pprd
      FROM totales t;
    IF v_tipo = 'agencias' THEN
      SELECT t.receptor AS Receptor, t.agencia AS Agencia, IFNULL(a.nombre_age, '') AS nombre,
             t.ventas, t.pven, t.comision, t.premios, t.ppre, t.utilidad, t.puti, t.pprd
        FROM t_renta_agencias t
        LEFT JOIN agencias_banca a ON a.codigo_age = t.agencia
       WHERE t.puesto <= v_lim
       ORDER BY t.puesto;
    ELSE
      SELECT t.producto, t.ventas, t.pven, t.comision, t.premios, t.ppre, t.utilidad, t.puti, t.pprd
        FROM t_renta_agencias t
       ORDER BY t.puesto;
    END IF;
    DROP TEMPORARY TABLE IF EXISTS t_renta_agencias;
  END IF;
END$$

DELIMITER ;
