-- Sales by selling device.
--
--   est_age(agency) -> the agency's estado_age ('A' active, 'D' deactivated, 'S' suspended); '' for an
--   unknown code.
--
--   bl_ventas_equipo(desde, hasta, receptor, grupo, equipo, banca, usuario, token): the valid tickets
--   (anulado 'N') of the days desde..hasta ('yyyy-mm-dd' or 'yyyymmdd') sold by the agencies of the
--   selection:
--     receptor  'Todos' (or nothing): the caller's own sub-tree (every agency at the head bank); a code:
--               the agencies of that sub-bank's whole sub-tree, refused when the code lies outside the
--               caller's own sub-tree;
--     grupo     'Todos' (or nothing): every agency; else the members of that group (b_cualgrupo).
--   equipo 'Todos' answers one row per kind of device (tickets.tipo_equipo):
--     disp  the kind, ag the agencies that sold on it, ttk its tickets, ptk its share of all the
--           selection's tickets, ven its amount, por its share of the whole amount;
--   a kind answers one row per device of that kind (tickets.equipo of one agency):
--     disp  the kind, rec the agency's sub-bank, ag the agency, nom its name, tk the device's tickets,
--           ven their amount, por its share of the kind's amount, iden the device.
--   Shares are percentages with two decimals (0 when the total is 0), so a listing's shares add up to
--   100 within their rounding. Largest amount first. The caller needs right 57; every refusal raises
--   SQLSTATE '45000'.
DELIMITER $$

CREATE OR REPLACE FUNCTION est_age(p_agencia TEXT) RETURNS VARCHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT estado_age FROM agencias_banca WHERE codigo_age = p_agencia), '');
END$$

CREATE OR REPLACE PROCEDURE bl_ventas_equipo(IN p_desde TEXT, IN p_hasta TEXT, IN p_receptor TEXT, IN p_grupo TEXT,
                                             IN p_equipo TEXT, IN p_banca TEXT, IN p_usuario TEXT, IN p_token TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_ventas_equipo', p_desde, p_hasta, p_receptor, p_grupo,
                                              p_equipo), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_rece VARCHAR(60) DEFAULT TRIM(IFNULL(p_receptor, ''));
  DECLARE v_grupo VARCHAR(60) DEFAULT TRIM(IFNULL(p_grupo, ''));
  DECLARE v_equipo VARCHAR(60) DEFAULT TRIM(IFNULL(p_equipo, ''));
  DECLARE v_raiz VARCHAR(60);
  DECLARE v_desde, v_hasta DATE;

  CALL b_sesion_exige('bl_ventas_equipo', 57);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, IF(v_rece IN ('', 'Todos'), '', v_rece), 57);
  IF v_err = '' THEN
    SET v_desde = b_renta_fecha(p_desde), v_hasta = b_renta_fecha(p_hasta);
    IF v_desde IS NULL OR v_hasta IS NULL THEN
      SET v_err = 'Las fechas de la consulta no son validas';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;
  -- 'Todos' is the caller's own sub-tree, never the whole bank seen from a sub-bank.
  SET v_raiz = IF(v_rece IN ('', 'Todos'), p_banca, v_rece);
  IF v_grupo = 'Todos' THEN
    SET v_grupo = '';
  END IF;

  IF v_equipo IN ('', 'Todos') THEN
    WITH agencias AS (
      SELECT a.codigo_age
        FROM agencias_banca a
       WHERE (v_raiz = '0001' OR a.codigo_ban IN (SELECT r.codigo FROM arbol_rec r WHERE r.ancestro = v_raiz))
         AND (v_grupo = '' OR b_cualgrupo(a.codigo_age, v_grupo) = 'SI')
    ), grupos AS (
      SELECT t.tipo_equipo AS disp, COUNT(DISTINCT t.cod_agencia) AS ag, COUNT(*) AS ttk, SUM(t.monto_total) AS ven
        FROM tickets t
        JOIN agencias g ON g.codigo_age = t.cod_agencia
       WHERE t.fecha BETWEEN v_desde AND v_hasta AND t.anulado = 'N'
       GROUP BY t.tipo_equipo
    ), totales AS (
      SELECT g.*, SUM(ttk) OVER () AS tt, SUM(ven) OVER () AS tv FROM grupos g
    )
    SELECT disp, ag, ttk,
           CAST(IF(tt = 0, 0, ROUND(ttk * 100 / tt, 2)) AS DECIMAL(20,2)) AS ptk,
           CAST(ven AS DECIMAL(20,2)) AS ven,
           CAST(IF(tv = 0, 0, ROUND(ven * 100 / tv, 2)) AS DECIMAL(20,2)) AS por
      FROM totales
     ORDER BY ven DESC, disp;
  ELSE
    WITH agencias AS (
      SELECT a.codigo_age, a.codigo_ban, a.nombre_age
        FROM agencias_banca a
       WHERE (v_raiz = '0001' OR a.codigo_ban IN (SELECT r.codigo FROM arbol_rec r WHERE r.ancestro = v_raiz))
         AND (v_grupo = '' OR b_cualgrupo(a.codigo_age, v_grupo) = 'SI')
    ), grupos AS (
      SELECT MIN(t.tipo_equipo) AS disp, g.codigo_ban AS rec, g.codigo_age AS ag, g.nombre_age AS nom,
             COUNT(*) AS tk, SUM(t.monto_total) AS ven, t.equipo AS iden
        FROM tickets t
        JOIN agencias g ON g.codigo_age = t.cod_agencia
       WHERE t.fecha BETWEEN v_desde AND v_hasta AND t.anulado = 'N' AND t.tipo_equipo = v_equipo
       GROUP BY g.codigo_age, g.codigo_ban, g.nombre_age, t.equipo
    ), totales AS (
      SELECT g.*, SUM(ven) OVER () AS tv FROM grupos g
    )
    SELECT disp, rec, ag, nom, tk, CAST(ven AS DECIMAL(20,2)) AS ven,
           CAST(IF(tv = 0, 0, ROUND(ven * 100 / tv, 2)) AS DECIMAL(20,2)) AS por, iden
      FROM totales
     ORDER BY ven DESC, ag, iden;
  END IF;
END$$

DELIMITER ;
