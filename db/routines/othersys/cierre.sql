-- The closing of an other system's day, and its deletion.
--
--   his_sistemas_fin(day, system, summary, mode, user, bank, token) -> read as "baca"
--       rights 85 (mode 'A') and 88 (mode 'E'). A stored function: every check comes before the first
--       write, a refusal is audited and answered '0', and an error part-way undoes the whole statement.
--     'A' answers '1'. Refused: the session or the identity, an id that is no system, a day that does not
--       read or lies outside the user's window for charges (b_usu_dia_cargo .. today), no line imported
--       for (system, day), an imported row outside the bank's sub-tree, or a closing of that day made by
--       a bank outside it. Then:
--       1. the rows are brought to today's tree (owner, parent, level) and every sub-bank without an
--          imported row but with rows below it gets a rolled-up row ('R'), deepest level first: the sums
--          of its direct agencies' and child sub-banks' rows; utilidad_total with its own valor_gan when
--          it has parameters for the system, else the sum of its children's (transparent). A rolled-up
--          row retains nothing (queda 0): a retention belongs to the line that carries it. An imported
--          sub-bank row is kept as it came, and what lies below it is not added to it.
--       2. the 'acc:' rows of every code posted now or by an earlier closing of the day are taken in
--          ascending order; the earlier postings go; one various charge is posted per code with a row
--          (cargos_varios for agencies, cargos_varios_rec for sub-banks), under the system's concept,
--          dated the day, of utilidad_total + queda - released, and its id kept in the row's id_cargo.
--          released is, on the code's release day (dia_queda 1..7: that weekday, 1 = Sunday; 8: the last
--          day of the month), the queda of the code's rows of the system after its previous release day
--          up to this day; on any other day, or with dia_queda 0, nothing.
--       3. cierres_sistemas of (system, day) written with this bank, now, the user and the summary; the
--          posted codes' day rows recomputed from the day.
--     'E' answers '3'. Refused ('0'): the session or the identity, no closing of (system, day), or a
--       closing made by a bank outside the caller's sub-tree. It removes the day's postings, imported and
--       rolled-up rows, unknown lines and the closing, and recomputes the codes that had postings.
--
-- Internal: ots_cerrar(system, day, summary, user, bank) and ots_borrar(system, day), the writes (the
-- demo's loader calls ots_cerrar as the administrator); ots_liberado(system, kind, code, day) the queda
-- released; ots_bloquear_codigos and ots_por_codigo, the codes a closing touches.
DELIMITER $$

-- 1 when p_dia is a release day of dia_queda p_dq (1..7 a weekday, 1 = Sunday; 8 the last day of a month).
CREATE OR REPLACE FUNCTION ots_dia_libera(p_dia DATE, p_dq TINYINT) RETURNS TINYINT
  DETERMINISTIC NO SQL
  RETURN (p_dq BETWEEN 1 AND 7 AND DAYOFWEEK(p_dia) = p_dq) OR (p_dq = 8 AND p_dia = LAST_DAY(p_dia))$$

CREATE OR REPLACE FUNCTION ots_liberado(p_sis INT UNSIGNED, p_clase CHAR(1), p_codigo VARCHAR(10), p_dia DATE)
  RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_dq TINYINT;
  DECLARE v_desde DATE;
  SET v_dq = IF(p_clase = 'A',
                (SELECT dia_queda FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_agencia = p_codigo),
                (SELECT dia_queda FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_agencia = p_codigo));
  IF v_dq IS NULL OR NOT ots_dia_libera(p_dia, v_dq) THEN
    RETURN 0;
  END IF;
  -- The release day before this one.
  SET v_desde = IF(v_dq = 8, LAST_DAY(p_dia - INTERVAL 1 MONTH), p_dia - INTERVAL 7 DAY);
  IF p_clase = 'A' THEN
    RETURN IFNULL((SELECT SUM(queda) FROM historico_sistemas_age
                    WHERE id_sistema = p_sis AND cod_agencia = p_codigo AND fecha > v_desde AND fecha <= p_dia), 0);
  END IF;
  RETURN IFNULL((SELECT SUM(queda) FROM historico_sistemas_rec
                  WHERE id_sistema = p_sis AND cod_agencia = p_codigo AND fecha > v_desde AND fecha <= p_dia), 0);
END$$

-- The codes whose accounts a closing of (system, day) touches: those with a row of the day and those
-- holding a posting of the day, as a JSON array in ascending order, their 'acc:' rows taken in that order.
CREATE OR REPLACE PROCEDURE ots_bloquear_codigos(IN p_sis INT UNSIGNED, IN p_dia DATE, OUT p_codigos LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  SELECT IFNULL(JSON_ARRAYAGG(cod ORDER BY cod), '[]') INTO p_codigos
    FROM (SELECT cod_agencia AS cod FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia
          UNION SELECT cod_agencia FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia
          UNION SELECT cod_agencia FROM cargos_varios WHERE tipo_car = p_sis AND fecha = p_dia
          UNION SELECT cod_agencia FROM cargos_varios_rec WHERE tipo_car = p_sis AND fecha = p_dia) c;
  CALL ots_por_codigo(p_codigos, p_dia, 0);
END$$

-- For each code of the JSON array, in its order: its 'acc:' row taken (p_recalc 0) or its day rows
-- recomputed from p_dia (1).
CREATE OR REPLACE PROCEDURE ots_por_codigo(IN p_codigos LONGTEXT, IN p_dia DATE, IN p_recalc TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_cod VARCHAR(10);
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE cur CURSOR FOR
    SELECT j.codigo FROM JSON_TABLE(p_codigos, '$[*]' COLUMNS (
             n FOR ORDINALITY,
             codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j
     ORDER BY j.n;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  OPEN cur;
  lee: LOOP
    FETCH cur INTO v_cod;
    IF v_fin THEN LEAVE lee; END IF;
    IF p_recalc THEN
      CALL acc_recalc(v_cod, p_dia);
    ELSE
      CALL acc_bloquear(v_cod);
    END IF;
  END LOOP;
  CLOSE cur;
END$$

CREATE OR REPLACE PROCEDURE ots_cerrar(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_resumen TEXT, IN p_usuario TEXT,
                                       IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_niv INT;
  DECLARE v_desc VARCHAR(200) DEFAULT LEFT(CONCAT(IFNULL((SELECT nombre FROM cargos_concepto WHERE id = p_sis), ''),
                                                  ' ', p_dia), 200);
  DECLARE v_ahora DATETIME DEFAULT TIMESTAMP(hoy(), ahora());
  DECLARE v_codigos LONGTEXT;

  CALL ots_bloquear_dia(p_sis, p_dia);
  -- 1. Today's tree, then the roll-up from the deepest level.
  DELETE FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia AND origen = 'R';
  UPDATE historico_sistemas_age h JOIN agencias_banca a ON a.codigo_age = h.cod_agencia
     SET h.cod_banca = a.codigo_ban
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  UPDATE historico_sistemas_rec h JOIN datos_banca d ON d.codigo_ban = h.cod_agencia
     SET h.cod_padre = IF(d.codigo_pad = '0001', '', d.codigo_pad), h.niv_ban = b_niv_rec(h.cod_agencia)
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  SET v_niv = (SELECT MAX(dist) + 1 FROM arbol_rec);
  WHILE v_niv >= 1 DO
    INSERT INTO historico_sistemas_rec (id_sistema, fecha, cod_agencia, cod_padre, niv_ban, cod_2, ventas, comision,
                                        premios, utilidad, utilidad_total, queda, error_formula, origen)
    SELECT p_sis, p_dia, k.padre, IF(d.codigo_pad = '0001', '', d.codigo_pad), v_niv, '', SUM(k.ventas),
           SUM(k.comision), SUM(k.premios), SUM(k.utilidad),
           IF(MAX(p.ide_sistema) IS NULL, SUM(k.utilidad_total),
              SUM(k.utilidad) - ROUND(SUM(k.utilidad) * MAX(p.valor_gan) / 100, 2)),
           0, MAX(k.error_formula), 'R'
      FROM (SELECT cod_banca AS padre, ventas, comision, premios, utilidad, utilidad_total, error_formula
              FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia
            UNION ALL
            SELECT cod_padre, ventas, comision, premios, utilidad, utilidad_total, error_formula
              FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia AND cod_padre <> '') k
      JOIN datos_banca d ON d.codigo_ban = k.padre AND d.codigo_ban <> '0001'
      LEFT JOIN porcentaje_sistemas_rec p ON p.ide_sistema = p_sis AND p.cod_agencia = k.padre
     WHERE b_niv_rec(k.padre) = v_niv
       AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec x
                        WHERE x.id_sistema = p_sis AND x.fecha = p_dia AND x.cod_agencia = k.padre)
     GROUP BY k.padre, d.codigo_pad;
    SET v_niv = v_niv - 1;
  END WHILE;

  -- 2. The accounts: locks, the earlier postings out, one posting per row.
  CALL ots_bloquear_codigos(p_sis, p_dia, v_codigos);
  DELETE FROM cargos_varios WHERE tipo_car = p_sis AND fecha = p_dia;
  DELETE FROM cargos_varios_rec WHERE tipo_car = p_sis AND fecha = p_dia;
  INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
  SELECT cod_agencia, p_dia, v_ahora, p_banca, p_usuario, p_sis,
         utilidad_total + queda - ots_liberado(p_sis, 'A', cod_agencia, p_dia), v_desc
    FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia ORDER BY cod_agencia;
  UPDATE historico_sistemas_age h JOIN cargos_varios c
      ON c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = h.cod_agencia
     SET h.id_cargo = c.id
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;
  INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago)
  SELECT cod_agencia, p_dia, v_ahora, p_banca, p_usuario, p_sis,
         utilidad_total + queda - ots_liberado(p_sis, 'R', cod_agencia, p_dia), v_desc
    FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia ORDER BY cod_agencia;
  UPDATE historico_sistemas_rec h JOIN cargos_varios_rec c
      ON c.tipo_car = p_sis AND c.fecha = p_dia AND c.cod_agencia = h.cod_agencia
     SET h.id_cargo = c.id
   WHERE h.id_sistema = p_sis AND h.fecha = p_dia;

  -- 3. The closing, and the day rows.
  INSERT INTO cierres_sistemas (ide_sistema, fecha, banca, fecha_eje, quien, resumen)
  VALUES (p_sis, p_dia, p_banca, NOW(), p_usuario, p_resumen)
  ON DUPLICATE KEY UPDATE banca = VALUES(banca), fecha_eje = VALUES(fecha_eje), quien = VALUES(quien),
    resumen = VALUES(resumen);
  CALL ots_por_codigo(v_codigos, p_dia, 1);
END$$

CREATE OR REPLACE PROCEDURE ots_borrar(IN p_sis INT UNSIGNED, IN p_dia DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_codigos LONGTEXT;
  CALL ots_bloquear_dia(p_sis, p_dia);
  CALL ots_bloquear_codigos(p_sis, p_dia, v_codigos);
  DELETE FROM cargos_varios WHERE tipo_car = p_sis AND fecha = p_dia;
  DELETE FROM cargos_varios_rec WHERE tipo_car = p_sis AND fecha = p_dia;
  DELETE FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia;
  DELETE FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia;
  DELETE FROM sistemas_sin_codigo WHERE id_sistema = p_sis AND fecha = p_dia;
  DELETE FROM cierres_sistemas WHERE ide_sistema = p_sis AND fecha = p_dia;
  CALL ots_por_codigo(v_codigos, p_dia, 1);
END$$

CREATE OR REPLACE FUNCTION his_sistemas_fin(p_fecha TEXT, p_sis TEXT, p_resumen TEXT, p_modo TEXT, p_usuario TEXT,
                                            p_banca TEXT, p_token TEXT)
  RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_modo VARCHAR(5) DEFAULT UPPER(TRIM(IFNULL(p_modo, '')));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_dia DATE;
  DECLARE v_cierre VARCHAR(10);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_fin ', IFNULL(p_modo, ''), ' ', IFNULL(p_sis, ''), ' ',
                                           IFNULL(p_fecha, ''), ' ', IFNULL(p_resumen, '')), 1000);
  IF b_sesion_ok('his_sistemas_fin', IF(v_modo = 'E', 88, 85)) <> '' THEN
    SET v_err = b_sesion_ok('his_sistemas_fin', IF(v_modo = 'E', 88, 85));
  ELSEIF v_modo NOT IN ('A', 'E') THEN
    SET v_err = 'Modo invalido';
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, p_token, NULL, IF(v_modo = 'E', 88, 85));
  END IF;
  IF v_err = '' AND NOT ots_sistema_ok(p_sis) THEN
    SET v_err = 'El sistema no existe';
  END IF;
  IF v_err = '' THEN
    SET v_sis = CAST(p_sis AS UNSIGNED), v_dia = b_pre_fecha(p_fecha);
    SET v_cierre = (SELECT banca FROM cierres_sistemas WHERE ide_sistema = v_sis AND fecha = v_dia);
    IF v_dia IS NULL THEN
      SET v_err = 'Fecha invalida';
    ELSEIF v_modo = 'E' AND v_cierre IS NULL THEN
      SET v_err = 'No existe el cierre';
    ELSEIF v_cierre IS NOT NULL AND p_banca <> '0001' AND NOT b_subarbol(v_cierre, p_banca) THEN
      SET v_err = 'El cierre es de una banca fuera de su red';
    ELSEIF v_modo = 'A' AND v_dia > hoy() THEN
      SET v_err = 'No puede cerrar dias futuros';
    ELSEIF v_modo = 'A' AND v_dia < b_usu_dia_cargo(p_usuario, p_banca) THEN
      SET v_err = 'La fecha es anterior a la permitida para cargos';
    ELSEIF v_modo = 'A' AND NOT EXISTS (SELECT 1 FROM historico_sistemas_age WHERE id_sistema = v_sis AND fecha = v_dia)
       AND NOT EXISTS (SELECT 1 FROM historico_sistemas_rec WHERE id_sistema = v_sis AND fecha = v_dia AND origen = 'I') THEN
      SET v_err = 'No hay lineas importadas para ese dia';
    ELSEIF v_modo = 'A' AND p_banca <> '0001' AND (
             EXISTS (SELECT 1 FROM historico_sistemas_age h LEFT JOIN agencias_banca a ON a.codigo_age = h.cod_agencia
                      WHERE h.id_sistema = v_sis AND h.fecha = v_dia
                        AND NOT b_subarbol(IFNULL(a.codigo_ban, h.cod_banca), p_banca))
          OR EXISTS (SELECT 1 FROM historico_sistemas_rec h
                      WHERE h.id_sistema = v_sis AND h.fecha = v_dia AND h.origen = 'I'
                        AND NOT b_subarbol(h.cod_agencia, p_banca))) THEN
      SET v_err = 'Hay lineas importadas de codigos fuera de su red';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    RETURN '0';
  END IF;
  IF v_modo = 'A' THEN
    CALL ots_cerrar(v_sis, v_dia, p_resumen, p_usuario, p_banca);
  ELSE
    CALL ots_borrar(v_sis, v_dia);
  END IF;
  CALL b_auditar('', p_banca, p_usuario, v_texto);
  RETURN IF(v_modo = 'A', '1', '3');
END$$

DELIMITER ;
