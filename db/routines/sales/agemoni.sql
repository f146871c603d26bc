-- The agencies working now.
--
--   bl_agemoni(receptor, grupo, orden, banca, usuario, token), right 14:
--   list mode: one row per active agency (estado_age 'A') of the selection
--     receptor  'Todos' (or nothing): the caller's own sub-tree (every agency at the head bank); a code:
--               the agencies of that sub-bank's whole sub-tree, refused when it lies outside the
--               caller's own;
--     grupo     'Todos' (or nothing): every agency; else the members of that group (b_cualgrupo), the
--               group as the console lists it;
--     orden     'rec' by sub-bank and code, 'cod' by code, 'ver' by version and code.
--   Columns: receptor, codigo, agencia, equipos (its devices in age_conexiones), ventas (today's valid
--   sales), ult_tk, ult_vent, h_ult_tk (today's latest valid ticket: number, amount, hour; '' and 0
--   without one), h_ult_conv (its latest connection, 'dd/mm/yyyy hh:mm:ss'), version (of the device
--   that connected last), est (1 when that connection lies within cfg 'online_minutos' of now, else 0),
--   and for the print banca, cod_agencia, nombre_age, cuantas, ver (the same values).
--   device mode ('', '', agency): version, ide, usu of each device of the agency, latest connection
--   first; an agency outside the caller's sub-tree, or unknown, is refused.
-- Every refusal raises SQLSTATE '45000'.
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_agemoni(IN p_receptor TEXT, IN p_grupo TEXT, IN p_orden TEXT, IN p_banca TEXT,
                                       IN p_usuario TEXT, IN p_token TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_agemoni', p_receptor, p_grupo, p_orden), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_rece VARCHAR(60) DEFAULT TRIM(IFNULL(p_receptor, ''));
  DECLARE v_grupo VARCHAR(60) DEFAULT TRIM(IFNULL(p_grupo, ''));
  DECLARE v_orden VARCHAR(60) DEFAULT TRIM(IFNULL(p_orden, ''));
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_raiz VARCHAR(60);
  DECLARE v_ahora DATETIME;
  DECLARE v_min INT;

  CALL b_sesion_exige('bl_agemoni', 14);

  IF v_rece = '' AND v_grupo = '' THEN
    -- The devices of one agency.
    SET v_dueno = cualbanca(v_orden);
    SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 14);
    IF v_err = '' AND (v_orden = '' OR IFNULL(v_dueno, '') = '') THEN
      SET v_err = 'La agencia no existe';
    END IF;
    IF v_err = '' AND p_banca <> '0001' AND NOT b_subarbol(v_dueno, p_banca) THEN
      SET v_err = 'La agencia no pertenece a su red';
    END IF;
    IF v_err <> '' THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
    END IF;
    SELECT c.version, c.ide, c.usuario AS usu
      FROM age_conexiones c
     WHERE STRCMP(c.cod_agencia, v_orden) = 0
     ORDER BY c.ultima DESC, c.ide;
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, p_token, IF(v_rece = 'Todos', '', v_rece), 14);
    IF v_err = '' AND v_orden NOT IN ('rec', 'cod', 'ver') THEN
      SET v_err = 'El orden de la consulta no es valido';
    END IF;
    IF v_err <> '' THEN
      CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
    END IF;
    -- 'Todos' is the caller's own sub-tree, never the whole bank seen from a sub-bank.
    SET v_raiz = IF(v_rece IN ('', 'Todos'), p_banca, v_rece);
    IF v_grupo = 'Todos' THEN
      SET v_grupo = '';
    END IF;
    SET v_ahora = TIMESTAMP(hoy(), ahora());
    SET v_min = b_cfg_entero('online_minutos', 5);

    DROP TEMPORARY TABLE IF EXISTS tmp_agemoni;
    CREATE TEMPORARY TABLE tmp_agemoni ENGINE=MEMORY AS
      WITH agencias AS (
        SELECT a.codigo_age, a.codigo_ban, a.nombre_age
          FROM agencias_banca a
         WHERE a.estado_age = 'A'
           AND (v_raiz = '0001' OR a.codigo_ban IN (SELECT r.codigo FROM arbol_rec r WHERE r.ancestro = v_raiz))
           AND (v_grupo = '' OR b_cualgrupo(a.codigo_age, v_grupo) = 'SI')
      ), vendidos AS (
        SELECT t.cod_agencia, t.nro_ticket, t.monto_total, t.hora,
               ROW_NUMBER() OVER (PARTITION BY t.cod_agencia ORDER BY t.hora DESC, t.nro_ticket DESC) AS n,
               SUM(t.monto_total) OVER (PARTITION BY t.cod_agencia) AS total
          FROM tickets t
          JOIN agencias g ON g.codigo_age = t.cod_agencia
         WHERE t.fecha = hoy() AND t.anulado = 'N'
      ), conexiones AS (
        SELECT c.cod_agencia, c.version, c.ultima,
               ROW_NUMBER() OVER (PARTITION BY c.cod_agencia ORDER BY c.ultima DESC, c.ide) AS n,
               COUNT(*) OVER (PARTITION BY c.cod_agencia) AS cuantos
          FROM age_conexiones c
          JOIN agencias g ON g.codigo_age = c.cod_agencia
      )
      SELECT g.codigo_ban AS receptor, g.codigo_age AS codigo, g.nombre_age AS agencia,
             CAST(IFNULL(c.cuantos, 0) AS SIGNED) AS equipos,
             CAST(IFNULL(v.total, 0) AS DECIMAL(20,2)) AS ventas,
             IFNULL(CAST(v.nro_ticket AS CHAR), '') AS ult_tk,
             CAST(IFNULL(v.monto_total, 0) AS DECIMAL(20,2)) AS ult_vent,
             IFNULL(TIME_FORMAT(v.hora, '%H:%i:%s'), '') AS h_ult_tk,
             IFNULL(DATE_FORMAT(c.ultima, '%d/%m/%Y %H:%i:%s'), '') AS h_ult_conv,
             IFNULL(c.version, '') AS version,
             CAST(IF(c.ultima IS NOT NULL AND c.ultima >= v_ahora - INTERVAL v_min MINUTE, 1, 0) AS SIGNED) AS est
        FROM agencias g
        LEFT JOIN vendidos v ON v.cod_agencia = g.codigo_age AND v.n = 1
        LEFT JOIN conexiones c ON c.cod_agencia = g.codigo_age AND c.n = 1;

    IF v_orden = 'rec' THEN
      SELECT t.*, t.receptor AS banca, t.codigo AS cod_agencia, t.agencia AS nombre_age, t.equipos AS cuantas,
             t.version AS ver
        FROM tmp_agemoni t ORDER BY t.receptor, t.codigo;
    ELSEIF v_orden = 'cod' THEN
      SELECT t.*, t.receptor AS banca, t.codigo AS cod_agencia, t.agencia AS nombre_age, t.equipos AS cuantas,
             t.version AS ver
        FROM tmp_agemoni t ORDER BY t.codigo;
    ELSE
      SELECT t.*, t.receptor AS banca, t.codigo AS cod_agencia, t.agencia AS nombre_age, t.equipos AS cuantas,
             t.version AS ver
        FROM tmp_agemoni t ORDER BY t.version, t.codigo;
    END IF;
    DROP TEMPORARY TABLE IF EXISTS tmp_agemoni;
  END IF;
END$$

DELIMITER ;
