-- bl_venta_global_consolidada(document): the sales of every lottery system taken together, the home
-- system's and the other systems', per code, per system, per month or per day. One JSON object, read
-- member by member with JSON_VALUE:
--
--   rec     "Todos" or a sub-bank or agency code. "Todos" is the first-level sub-banks at the head
--           bank and the caller's own sub-bank elsewhere (a sub-bank never sees the whole bank).
--   f1, f2  first and last day, yyyymmdd (a number or a string), for "codigo" and "sistema"; the
--           "ano" and "mes" requests carry them as dummies and are read by ano and mes instead.
--   nivrep  1, or 2 for the level below a sub-bank ("codigo" only).
--   tiprep  "codigo", "sistema", "ano" or "mes".
--   cual    0 when rec is a sub-bank, 1 when it is an agency ("sistema", "ano", "mes").
--   ano     the year; mes the month 1..12 ("mes").
--   ban, usu, tok   the caller, checked by b_identidad with right 92; rec must lie in its sub-tree.
--
-- Rows, with the columns codigo, nombre, sistema, meses, dia, brutas, comision, premios, utilidad,
-- gbanca, grecAge and tipo (those a kind does not fill are empty texts):
--   codigo, nivrep 1   "Todos": one row per first-level sub-bank (the caller's own one at a sub-bank);
--                      a code: its own row. tipo '0' for a sub-bank, '1' for an agency.
--   codigo, nivrep 2   the sub-banks directly below rec (tipo '0'), then rec's own agencies (tipo '1'),
--                      an agency counted for the sub-bank that owned it on each day.
--   sistema            one row for the home system ("Sabrelo"), then one per other system by id.
--   ano / mes          one row per month (meses '1'..'12') or per day (dia '1'..'31') with figures.
-- Figures: the home system from the day rows (historico_pendiente[_rec]): brutas vb, comision por,
-- premios, utilidad vb - por - premios, gbanca util_dia; another system from historico_sistemas_age /
-- _rec: ventas, comision, premios, utilidad, gbanca utilidad_total. grecAge = utilidad - gbanca always.
-- Codes, months and days without any row are left out.
DELIMITER $$

CREATE OR REPLACE FUNCTION bl_vgc_fecha(p_valor TEXT) RETURNS DATE
  DETERMINISTIC NO SQL
  RETURN IF(TRIM(IFNULL(p_valor, '')) REGEXP '^[0-9]{8}$', STR_TO_DATE(TRIM(p_valor), '%Y%m%d'), NULL)$$

CREATE OR REPLACE PROCEDURE bl_venta_global_consolidada(IN p_json LONGTEXT)
  READS SQL DATA
BEGIN
  DECLARE v_valido TINYINT DEFAULT IFNULL(JSON_VALID(p_json), 0) AND IFNULL(JSON_TYPE(p_json), '') = 'OBJECT';
  DECLARE v_texto TEXT DEFAULT 'bl_venta_global_consolidada';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_usu, v_ban, v_tok, v_tipo, v_nivrep, v_cual TEXT DEFAULT '';
  DECLARE v_rec VARCHAR(10) DEFAULT '';
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_ano, v_mes INT;
  DECLARE v_agencia TINYINT DEFAULT 0;
  DECLARE v_todos TINYINT DEFAULT 0;

  CALL b_sesion_exige('bl_venta_global_consolidada', 92);
  IF NOT v_valido THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'El documento de la consulta no es valido');
  END IF;
  SET v_texto = LEFT(CONCAT('bl_venta_global_consolidada ', p_json), 1000);
  SET v_usu = IFNULL(JSON_VALUE(p_json, '$.usu'), ''),
      v_ban = IFNULL(JSON_VALUE(p_json, '$.ban'), ''),
      v_tok = IFNULL(JSON_VALUE(p_json, '$.tok'), ''),
      v_tipo = TRIM(IFNULL(JSON_VALUE(p_json, '$.tiprep'), '')),
      v_nivrep = TRIM(IFNULL(JSON_VALUE(p_json, '$.nivrep'), '1')),
      v_cual = TRIM(IFNULL(JSON_VALUE(p_json, '$.cual'), '0'));
  IF CHAR_LENGTH(TRIM(IFNULL(JSON_VALUE(p_json, '$.rec'), ''))) > 10 THEN
    SET v_err = 'El codigo de la consulta no es valido';
  END IF;
  SET v_rec = LEFT(TRIM(IFNULL(JSON_VALUE(p_json, '$.rec'), '')), 10);
  SET v_todos = v_rec = 'Todos';
  -- "Todos" seen from a sub-bank is that sub-bank itself.
  IF v_todos AND v_ban <> '0001' THEN
    SET v_todos = 0, v_rec = LEFT(v_ban, 10);
  END IF;
  SET v_agencia = NOT v_todos AND EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = v_rec)
                  AND NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = v_rec);
  IF v_err = '' THEN
    SET v_err = b_identidad(v_usu, v_ban, v_tok,
                            IF(v_todos, '', IF(v_agencia, IF(cualbanca(v_rec) = '', v_rec, cualbanca(v_rec)), v_rec)),
                            92);
  END IF;
  IF v_err = '' THEN
    IF v_rec = '' THEN
      SET v_err = 'Debe indicar el receptor';
    ELSEIF v_tipo NOT IN ('codigo', 'sistema', 'ano', 'mes') THEN
      SET v_err = 'Tipo de reporte no reconocido';
    ELSEIF v_nivrep NOT IN ('1', '2') OR (v_nivrep = '2' AND (v_tipo <> 'codigo' OR v_todos)) THEN
      SET v_err = 'Nivel de reporte no reconocido';
    ELSEIF v_tipo <> 'codigo' AND v_cual NOT IN ('0', '1') THEN
      SET v_err = 'Tipo de codigo no reconocido';
    END IF;
  END IF;
  IF v_err = '' THEN
    IF v_tipo IN ('codigo', 'sistema') THEN
      SET v_desde = bl_vgc_fecha(JSON_VALUE(p_json, '$.f1')), v_hasta = bl_vgc_fecha(JSON_VALUE(p_json, '$.f2'));
    ELSE
      SET v_ano = IF(TRIM(IFNULL(JSON_VALUE(p_json, '$.ano'), '')) REGEXP '^[0-9]{4}$',
                     CAST(TRIM(JSON_VALUE(p_json, '$.ano')) AS UNSIGNED), NULL),
          v_mes = IF(TRIM(IFNULL(JSON_VALUE(p_json, '$.mes'), '')) REGEXP '^[0-9]{1,2}$',
                     CAST(TRIM(JSON_VALUE(p_json, '$.mes')) AS UNSIGNED), NULL);
      IF v_ano IS NOT NULL AND v_tipo = 'ano' THEN
        SET v_desde = MAKEDATE(v_ano, 1), v_hasta = MAKEDATE(v_ano + 1, 1) - INTERVAL 1 DAY;
      ELSEIF v_ano IS NOT NULL AND v_mes BETWEEN 1 AND 12 THEN
        SET v_desde = MAKEDATE(v_ano, 1) + INTERVAL (v_mes - 1) MONTH;
        SET v_hasta = LAST_DAY(v_desde);
      END IF;
    END IF;
    IF v_desde IS NULL OR v_hasta IS NULL THEN
      SET v_err = 'Las fechas de la consulta no son validas';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_ban, v_usu, v_texto, v_err);
  END IF;
  -- With "sistema", "ano" and "mes" the kind of the code is the one the request names.
  IF v_tipo <> 'codigo' AND NOT v_todos THEN
    SET v_agencia = v_cual = '1';
  END IF;

  -- The rows in scope, one per code, system and day: the home system as system 0.
  DROP TEMPORARY TABLE IF EXISTS t_vgc;
  CREATE TEMPORARY TABLE t_vgc (
    codigo   VARCHAR(10)   NOT NULL,
    tipo     CHAR(1)       NOT NULL,
    sistema  INT UNSIGNED  NOT NULL,
    fecha    DATE          NOT NULL,
    brutas   DECIMAL(14,2) NOT NULL,
    comision DECIMAL(14,2) NOT NULL,
    premios  DECIMAL(14,2) NOT NULL,
    utilidad DECIMAL(14,2) NOT NULL,
    gbanca   DECIMAL(14,2) NOT NULL
  ) ENGINE=MEMORY;
  IF v_todos OR NOT v_agencia OR v_nivrep = '2' THEN
    -- Sub-bank rows: the first level ("Todos"), the code itself, or (level 2) the code's children.
    INSERT INTO t_vgc
    SELECT cod_agencia, '0', 0, fecha, vb, por, premios, vb - por - premios, util_dia
      FROM historico_pendiente_rec
     WHERE fecha BETWEEN v_desde AND v_hasta
       AND CASE WHEN v_todos THEN cod_padre = '' WHEN v_nivrep = '2' THEN cod_padre = v_rec ELSE cod_agencia = v_rec END;
    INSERT INTO t_vgc
    SELECT cod_agencia, '0', id_sistema, fecha, ventas, comision, premios, utilidad, utilidad_total
      FROM historico_sistemas_rec
     WHERE fecha BETWEEN v_desde AND v_hasta
       AND CASE WHEN v_todos THEN cod_padre = '' WHEN v_nivrep = '2' THEN cod_padre = v_rec ELSE cod_agencia = v_rec END;
  END IF;
  IF NOT v_todos AND (v_agencia OR v_nivrep = '2') THEN
    -- Agency rows: the agency itself, or (level 2) the agencies the code owned on each day.
    INSERT INTO t_vgc
    SELECT cod_agencia, '1', 0, fecha, vb, por, premios, vb - por - premios, util_dia
      FROM historico_pendiente
     WHERE fecha BETWEEN v_desde AND v_hasta
       AND IF(v_nivrep = '2', cod_banca = v_rec, cod_agencia = v_rec);
    INSERT INTO t_vgc
    SELECT cod_agencia, '1', id_sistema, fecha, ventas, comision, premios, utilidad, utilidad_total
      FROM historico_sistemas_age
     WHERE fecha BETWEEN v_desde AND v_hasta
       AND IF(v_nivrep = '2', cod_banca = v_rec, cod_agencia = v_rec);
  END IF;

  IF v_tipo = 'codigo' THEN
    SELECT t.codigo, IF(t.tipo = '0', cualnombre_rec(t.codigo), cualnombre(t.codigo)) AS nombre,
           '' AS sistema, '' AS meses, '' AS dia,
           SUM(t.brutas) AS brutas, SUM(t.comision) AS comision, SUM(t.premios) AS premios,
           SUM(t.utilidad) AS utilidad, SUM(t.gbanca) AS gbanca, SUM(t.utilidad) - SUM(t.gbanca) AS grecAge, t.tipo
      FROM t_vgc t
     GROUP BY t.tipo, t.codigo
     ORDER BY t.tipo, t.codigo;
  ELSEIF v_tipo = 'sistema' THEN
    SELECT '' AS codigo, '' AS nombre,
           IF(t.sistema = 0, 'Sabrelo', cualajuste(t.sistema, '')) AS sistema, '' AS meses, '' AS dia,
           SUM(t.brutas) AS brutas, SUM(t.comision) AS comision, SUM(t.premios) AS premios,
           SUM(t.utilidad) AS utilidad, SUM(t.gbanca) AS gbanca, SUM(t.utilidad) - SUM(t.gbanca) AS grecAge,
           '' AS tipo
      FROM t_vgc t
     GROUP BY t.sistema
     ORDER BY t.sistema;
  ELSE
    SELECT '' AS codigo, '' AS nombre, '' AS sistema,
           IF(v_tipo = 'ano', CAST(MONTH(t.fecha) AS CHAR), '') AS meses,
           IF(v_tipo = 'mes', CAST(DAY(t.fecha) AS CHAR), '') AS dia,
           SUM(t.brutas) AS brutas, SUM(t.comision) AS comision, SUM(t.premios) AS premios,
           SUM(t.utilidad) AS utilidad, SUM(t.gbanca) AS gbanca, SUM(t.utilidad) - SUM(t.gbanca) AS grecAge,
           '' AS tipo
      FROM t_vgc t
     GROUP BY IF(v_tipo = 'ano', MONTH(t.fecha), DAY(t.fecha))
     ORDER BY IF(v_tipo = 'ano', MONTH(t.fecha), DAY(t.fecha));
  END IF;
  DROP TEMPORARY TABLE IF EXISTS t_vgc;
END$$

DELIMITER ;
