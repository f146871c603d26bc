-- bl_age_clasifica(fecha, sistema, receptor, grupo, agencias, usuario, banca, token): the weekly
-- classification of the agencies of a sub-bank's sub-tree. Read only; right 96; the caller checked by
-- b_identidad (the user before the bank here), the sub-bank inside the caller's sub-tree; every
-- refusal raises SQLSTATE '45000'.
--
--   fecha     the last day, 'yyyymmdd' or 'yyyy-mm-dd'.
--   sistema   "TODOS", or a system as the console lists it: its id, a point and its name ("1.LOTERIAS",
--             "16.SISTEMA X"); only the id before the first point is read.
--   receptor  a sub-bank code: every agency whose owner lies in its sub-tree (the head bank: all).
--   grupo     "Todos", or the members of that group (b_cualgrupo).
--   agencias  "Todas", "Activas" (estado_age 'A') or "Desactivas" (any other state).
--
-- One row per agency, by sub-bank and code: rec (its owner), cod, nom, 1sem, 2sem, 3sem, 4sem, upg, e.
--   The weeks are the four seven-day periods ending on fecha, 1sem the oldest (fecha-27 .. fecha-21)
--   and 4sem the last (fecha-6 .. fecha).
--   A week's figure is the agency's gross sales of the system: id 1 the home system, the vb of its day
--   rows (historico_pendiente); another id that system's ventas (historico_sistemas_age); "TODOS" both.
--   Its label: "Cero Venta" for 0; below the first threshold "Muy Bajas", then "Bajas", "Medias",
--   "Buenas", and from the fourth "Muy Buenas" (a figure at a threshold takes the label above it). The
--   thresholds are the settings clasifica_umbral_1..4 of cfg_banca (migration 0105).
--   upg is the four weeks' average, rounded to a whole number; e the agency's state letter.
DELIMITER $$

-- Threshold n (1..4); a missing or unreadable setting gives its seeded value.
CREATE OR REPLACE FUNCTION b_clasifica_umbral(p_n INT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT valor INTO v FROM cfg_banca WHERE clave = CONCAT('clasifica_umbral_', p_n);
  RETURN IF(v REGEXP '^[0-9]{1,12}([.][0-9]{1,2})?$', CAST(v AS DECIMAL(14,2)),
            ELT(p_n, 500, 2000, 5000, 10000));
END$$

CREATE OR REPLACE FUNCTION b_clasifica_nivel(p_venta DECIMAL(14,2), p_u1 DECIMAL(14,2), p_u2 DECIMAL(14,2),
                                             p_u3 DECIMAL(14,2), p_u4 DECIMAL(14,2))
  RETURNS VARCHAR(12) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN CASE
    WHEN p_venta = 0 THEN 'Cero Venta'
    WHEN p_venta < p_u1 THEN 'Muy Bajas'
    WHEN p_venta < p_u2 THEN 'Bajas'
    WHEN p_venta < p_u3 THEN 'Medias'
    WHEN p_venta < p_u4 THEN 'Buenas'
    ELSE 'Muy Buenas'
  END$$

CREATE OR REPLACE PROCEDURE bl_age_clasifica(IN p_fecha TEXT, IN p_sistema TEXT, IN p_receptor TEXT,
                                             IN p_grupo TEXT, IN p_agencias TEXT, IN p_usuario TEXT,
                                             IN p_banca TEXT, IN p_token TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_age_clasifica', p_fecha, p_sistema, p_receptor, p_grupo,
                                              p_agencias), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_rece VARCHAR(60) DEFAULT TRIM(IFNULL(p_receptor, ''));
  DECLARE v_grupo VARCHAR(60) DEFAULT TRIM(IFNULL(p_grupo, ''));
  DECLARE v_estado VARCHAR(20) DEFAULT TRIM(IFNULL(p_agencias, ''));
  DECLARE v_sis VARCHAR(100) DEFAULT TRIM(IFNULL(p_sistema, ''));
  DECLARE v_id INT UNSIGNED DEFAULT NULL;   -- NULL: every system
  DECLARE v_hasta, v_desde DATE;
  DECLARE v_u1, v_u2, v_u3, v_u4 DECIMAL(14,2);

  CALL b_sesion_exige('bl_age_clasifica', 96);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, IF(v_rece = '', p_banca, v_rece), 96);
  IF v_err = '' THEN
    SET v_hasta = b_renta_fecha(p_fecha);
    IF v_hasta IS NULL THEN
      SET v_err = 'La fecha de la consulta no es valida';
    ELSEIF v_rece = '' OR NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = v_rece) THEN
      SET v_err = 'Debe indicar el receptor';
    ELSEIF v_estado NOT IN ('Todas', 'Activas', 'Desactivas') THEN
      SET v_err = 'Debe indicar las agencias a mostrar';
    ELSEIF v_sis <> 'TODOS' THEN
      IF SUBSTRING_INDEX(v_sis, '.', 1) REGEXP '^[0-9]{1,9}$' THEN
        SET v_id = CAST(SUBSTRING_INDEX(v_sis, '.', 1) AS UNSIGNED);
      END IF;
      IF v_id IS NULL OR (v_id <> 1 AND NOT EXISTS (SELECT 1 FROM cargos_concepto WHERE id = v_id AND es_sist > 0)) THEN
        SET v_err = 'Sistema no reconocido';
      END IF;
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;
  IF v_grupo = 'Todos' THEN
    SET v_grupo = '';
  END IF;
  SET v_desde = v_hasta - INTERVAL 27 DAY;
  SET v_u1 = b_clasifica_umbral(1), v_u2 = b_clasifica_umbral(2), v_u3 = b_clasifica_umbral(3),
      v_u4 = b_clasifica_umbral(4);

  WITH agencias AS (
    SELECT a.codigo_age, a.codigo_ban, a.nombre_age, a.estado_age
      FROM agencias_banca a
     WHERE (v_rece = '0001' OR a.codigo_ban IN (SELECT r.codigo FROM arbol_rec r WHERE r.ancestro = v_rece))
       AND (v_grupo = '' OR b_cualgrupo(a.codigo_age, v_grupo) = 'SI')
       AND (v_estado = 'Todas' OR (v_estado = 'Activas') = (a.estado_age = 'A'))
  ), ventas AS (
    SELECT h.cod_agencia, h.fecha, h.vb AS venta
      FROM historico_pendiente h
     WHERE h.fecha BETWEEN v_desde AND v_hasta AND (v_id IS NULL OR v_id = 1)
    UNION ALL
    SELECT s.cod_agencia, s.fecha, s.ventas
      FROM historico_sistemas_age s
     WHERE s.fecha BETWEEN v_desde AND v_hasta AND (v_id IS NULL OR (v_id > 1 AND s.id_sistema = v_id))
  ), semanas AS (
    SELECT g.codigo_age,
           IFNULL(SUM(IF(v.fecha <= v_desde + INTERVAL 6 DAY, v.venta, 0)), 0) AS s1,
           IFNULL(SUM(IF(v.fecha BETWEEN v_desde + INTERVAL 7 DAY AND v_desde + INTERVAL 13 DAY, v.venta, 0)), 0) AS s2,
           IFNULL(SUM(IF(v.fecha BETWEEN v_desde + INTERVAL 14 DAY AND v_desde + INTERVAL 20 DAY, v.venta, 0)), 0) AS s3,
           IFNULL(SUM(IF(v.fecha >= v_desde + INTERVAL 21 DAY, v.venta, 0)), 0) AS s4
      FROM agencias g
      LEFT JOIN ventas v ON v.cod_agencia = g.codigo_age
     GROUP BY g.codigo_age
  )
  SELECT g.codigo_ban AS rec, g.codigo_age AS cod, g.nombre_age AS nom,
         b_clasifica_nivel(w.s1, v_u1, v_u2, v_u3, v_u4) AS `1sem`,
         b_clasifica_nivel(w.s2, v_u1, v_u2, v_u3, v_u4) AS `2sem`,
         b_clasifica_nivel(w.s3, v_u1, v_u2, v_u3, v_u4) AS `3sem`,
         b_clasifica_nivel(w.s4, v_u1, v_u2, v_u3, v_u4) AS `4sem`,
         CAST(ROUND((w.s1 + w.s2 + w.s3 + w.s4) / 4, 0) AS SIGNED) AS upg,
         g.estado_age AS e
    FROM agencias g
    JOIN semanas w ON w.codigo_age = g.codigo_age
   ORDER BY g.codigo_ban, g.codigo_age;
END$$

DELIMITER ;
