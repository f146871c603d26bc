-- The day close and the rebuild of the sales history (internal: the server's event, the
-- administrator and other routines run them; the console does not).
--
--   b_cierre_dia(d)      closes day d, which must lie before hoy() (its lines are no longer sold),
--                        in one transaction under the lock row 'cierre:<d>':
--                          1. the snapshot of the tree, owners and sub-bank values (b_historia_foto;
--                             a day closed again keeps the snapshot it was first built with);
--                          2. moves the lines of d from ren_tickets to historico_ren_tickets with their
--                             ids and classification, in chunks (b_cierre_mover; tickets keeps every day);
--                          3-4. the agency and sub-bank rows of d (b_historia_dia);
--                          5. records the close in cierre_dia and sets datos_banca.fecha_pre to d
--                             (never back to an earlier day when an older day is closed again);
--                          6. recomputes the account day rows of every code of d, and their carry
--                             from d on (acc_recalc_dias, under every 'acc:' row);
--                          7. opens every day up to today not opened yet (acc_abrir_dias);
--                          8. deletes the generated blocked numbers (tapados2.tipo 'G...') dated up
--                             to d; the manual ones stay;
--                        and one audit row. Running it again changes no history, line or money row.
--                        One transaction, so that the reports (which read a past day from the history
--                        only) and the checks that read ren_tickets only see the whole day on one side.
--   b_cierre_pendientes() closes every day before hoy() that is not closed yet, oldest first, each by
--                        b_cierre_dia: the days that still hold lines in ren_tickets and every day
--                        after the last closed one (yesterday when none was ever closed). A day the
--                        server missed is caught up at the next run; a day whose close fails stops
--                        the run there (the error goes up) and is tried again next time. The server's
--                        event b_cierre_diario runs it daily.
--   b_reconstruir(desde) rebuilds the history of every closed day from desde on, each day in its own
--                        transaction under its lock, from the lines, the prizes, the rates stored on
--                        the rows and the day's snapshot, then the account day rows from desde on;
--                        one audit row.
--   b_historia_pendiente() the rebuild a migration asked for (historia_pendiente, from b_tras_carga):
--                        agency rows built with zero rates because neither the agency nor its owner
--                        had a value row (the head bank's was taken, or none), while an ancestor's
--                        row between them applies, take that row's rates; the days from the earliest
--                        such row, or the earliest sub-bank row of premia mode '1'/'2' built without
--                        the sub-bank's values of its lottery, are rebuilt by b_reconstruir; then the
--                        request is removed.
DELIMITER $$

-- Internal: the move of step 2, in chunks of at most `tramo` lines taken in id order along the day's
-- index (so no statement holds more than one chunk), each copied with its classification and then
-- deleted; the caller's transaction holds them all. Nobody changes a line of a past day (the
-- terminals' rules and the annulment refuse a closed draw). The history's
-- insert trigger keeps the classification of the lines copied here (@b_cierre_mueve, honoured for
-- no statement of the terminals' account): they carry the one their own table's trigger gave them.
-- A chunk whose delete does not match its copy (a line of the day written or removed meanwhile by
-- another writer) fails the close, which changes nothing then.
CREATE OR REPLACE PROCEDURE b_cierre_mover(IN p_fecha DATE, IN p_tramo INT, OUT p_lineas BIGINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_desde, v_hasta BIGINT UNSIGNED;
  DECLARE v_salto INT DEFAULT GREATEST(IFNULL(p_tramo, 1), 1) - 1;
  DECLARE v_copiadas BIGINT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET @b_cierre_mueve = NULL;
    RESIGNAL;
  END;
  SET p_lineas = 0;
  SET v_desde = (SELECT MIN(id_ren) FROM ren_tickets WHERE fecha = p_fecha);
  SET @b_cierre_mueve = 1;
  WHILE v_desde IS NOT NULL DO
    SET v_hasta = (SELECT id_ren FROM ren_tickets FORCE INDEX (ren_tickets_fecha)
                    WHERE fecha = p_fecha AND id_ren >= v_desde ORDER BY id_ren LIMIT v_salto, 1);
    IF v_hasta IS NULL THEN
      SET v_hasta = (SELECT MAX(id_ren) FROM ren_tickets WHERE fecha = p_fecha);
    END IF;
    -- Through a copy of its own: an insert straight from ren_tickets into the history fails now and then
    -- when other databases of the server are busy (the server reports a "generated column" on
    -- cod_agencia, which is none).
    DROP TEMPORARY TABLE IF EXISTS b_cierre_lineas;
    CREATE TEMPORARY TABLE b_cierre_lineas ENGINE=InnoDB AS
      SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado,
             valida, tipo, familia, cifras
        FROM ren_tickets FORCE INDEX (ren_tickets_fecha)
       WHERE fecha = p_fecha AND id_ren BETWEEN v_desde AND v_hasta;
    INSERT INTO historico_ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto,
                                       anulado, valida, tipo, familia, cifras)
      SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado,
             valida, tipo, familia, cifras
        FROM b_cierre_lineas;
    SET v_copiadas = ROW_COUNT();
    DROP TEMPORARY TABLE b_cierre_lineas;
    DELETE r FROM ren_tickets r FORCE INDEX (ren_tickets_fecha)
     WHERE r.fecha = p_fecha AND r.id_ren BETWEEN v_desde AND v_hasta;
    IF ROW_COUNT() <> v_copiadas THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Las lineas del dia cambiaron durante el cierre';
    END IF;
    SET p_lineas = p_lineas + v_copiadas;
    SET v_desde = (SELECT MIN(id_ren) FROM ren_tickets FORCE INDEX (ren_tickets_fecha)
                    WHERE fecha = p_fecha AND id_ren > v_hasta);
  END WHILE;
  SET @b_cierre_mueve = NULL;
END$$

CREATE OR REPLACE PROCEDURE b_cierre_dia(IN p_fecha DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usuario VARCHAR(30) DEFAULT IF(b_sesion_usuario() = '', LEFT(SUBSTRING_INDEX(USER(), '@', 1), 30),
                                           b_sesion_usuario());
  DECLARE v_lineas BIGINT DEFAULT 0;
  DECLARE v_clave VARCHAR(80) DEFAULT CONCAT('cierre:', p_fecha);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET @b_cierre_mueve = NULL;
    ROLLBACK;
    RESIGNAL;
  END;

  IF p_fecha IS NULL OR p_fecha >= hoy() THEN
    CALL b_rechazo('0001', v_usuario, CONCAT('b_cierre_dia ', IFNULL(p_fecha, '')),
                   'Solo se cierra un dia anterior a hoy');
  END IF;

  -- Read committed: the close's reads and deletes lock the rows of its day only, never a gap of an
  -- index, so a sale of today never waits on it (under repeatable read the scan's next-key locks
  -- reach the end of the lines' indexes while the day is the last one with lines). A server that logs
  -- statements cannot log read-committed writes; there the close keeps repeatable read.
  COMMIT;
  IF @@log_bin = 0 OR @@binlog_format <> 'STATEMENT' THEN
    SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  END IF;
  START TRANSACTION;
  INSERT IGNORE INTO bloqueos (clave) VALUES (v_clave);
  SELECT clave INTO v_clave FROM bloqueos WHERE clave = v_clave FOR UPDATE;
  -- Every account row before the history changes (6. below reads it).
  CALL acc_bloquear(NULL);

  CALL b_historia_foto(p_fecha);

  CALL b_cierre_mover(p_fecha, 50000, v_lineas);
  -- The history of the day, once its lines are all in one table: building it before the move costs
  -- the move several times its own time (measured by bench/day_close.cpp).
  CALL b_historia_dia(p_fecha, NULL, NULL, 0);

  INSERT INTO cierre_dia (fecha, cerrado, veces) VALUES (p_fecha, TIMESTAMP(hoy(), ahora()), 1)
    ON DUPLICATE KEY UPDATE cerrado = VALUES(cerrado), veces = veces + 1;
  UPDATE datos_banca SET fecha_pre = p_fecha WHERE fecha_pre IS NULL OR fecha_pre < p_fecha;

  -- 6. The accounts: every code's day row of d (the day's result enters it now) and the carry of the
  -- days after it, whose own figures the close does not change; 7. every day up to today opened with a
  -- row for every code.
  CALL acc_recalc_dias(NULL, p_fecha, p_fecha);
  CALL acc_abrir_dias();

  DELETE FROM tapados2 WHERE tipo LIKE 'G%' AND fecha <= p_fecha;

  CALL b_auditar('', '0001', v_usuario,
                 CONCAT('b_cierre_dia ', p_fecha, ' lineas=', v_lineas,
                        ' agencias=', (SELECT COUNT(*) FROM historico_ganancias WHERE fecha = p_fecha),
                        ' receptores=', (SELECT COUNT(*) FROM historico_ganancias_rec WHERE fecha = p_fecha)));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_reconstruir(IN p_desde DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usuario VARCHAR(30) DEFAULT IF(b_sesion_usuario() = '', LEFT(SUBSTRING_INDEX(USER(), '@', 1), 30),
                                           b_sesion_usuario());
  DECLARE v_dia DATE;
  DECLARE v_dias INT DEFAULT 0;
  DECLARE v_clave VARCHAR(80);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;

  IF p_desde IS NULL THEN
    CALL b_rechazo('0001', v_usuario, 'b_reconstruir', 'Fecha invalida');
  END IF;
  SET v_dia = (SELECT MIN(fecha) FROM cierre_dia WHERE fecha >= p_desde);
  WHILE v_dia IS NOT NULL DO
    START TRANSACTION;
    SET v_clave = CONCAT('cierre:', v_dia);
    INSERT IGNORE INTO bloqueos (clave) VALUES (v_clave);
    SELECT clave INTO v_clave FROM bloqueos WHERE clave = v_clave FOR UPDATE;
    CALL acc_bloquear(NULL);
    CALL b_historia_dia(v_dia, NULL, NULL, 0);
    COMMIT;
    SET v_dias = v_dias + 1;
    SET v_dia = (SELECT MIN(fecha) FROM cierre_dia WHERE fecha > v_dia);
  END WHILE;
  -- The account rows of every code from desde on, from the rebuilt history.
  START TRANSACTION;
  CALL acc_bloquear(NULL);
  CALL acc_recalc(NULL, p_desde);
  COMMIT;
  CALL b_auditar('', '0001', v_usuario, CONCAT('b_reconstruir ', p_desde, ' dias=', v_dias));
END$$

CREATE OR REPLACE PROCEDURE b_cierre_pendientes()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_dia, v_lineas, v_tras DATE;
  bucle: LOOP
    SET v_lineas = (SELECT MIN(r.fecha) FROM ren_tickets r WHERE r.fecha < v_hoy
                       AND NOT EXISTS (SELECT 1 FROM cierre_dia c WHERE c.fecha = r.fecha));
    SET v_tras = IFNULL((SELECT MAX(fecha) + INTERVAL 1 DAY FROM cierre_dia), v_hoy - INTERVAL 1 DAY);
    SET v_dia = IF(v_tras >= v_hoy, v_lineas, IF(v_lineas IS NULL OR v_lineas > v_tras, v_tras, v_lineas));
    IF v_dia IS NULL THEN
      LEAVE bucle;
    END IF;
    CALL b_cierre_dia(v_dia);
  END LOOP;
END$$

CREATE OR REPLACE PROCEDURE b_historia_pendiente()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_desde DATE DEFAULT (SELECT MIN(desde) FROM historia_pendiente);
  DECLARE v_age, v_rec DATE;
  IF v_desde IS NOT NULL THEN
    START TRANSACTION;
    SET v_age = (SELECT MIN(h.fecha) FROM historico_ganancias h
                  WHERE h.fecha >= v_desde AND h.pct_tri = 0 AND h.pct_ter = 0 AND h.pct_gan = 0
                    AND NOT EXISTS (SELECT 1 FROM porcentaje_agencia a
                                     WHERE a.codigo_age = h.cod_agencia AND a.codigo_lot = h.cod_loteria)
                    AND NOT EXISTS (SELECT 1 FROM porcentaje_receptor r
                                     WHERE r.codigo_age = h.cod_banca AND r.codigo_lot = h.cod_loteria)
                    AND EXISTS (SELECT 1 FROM valores_rec_vigentes v
                                 WHERE v.codigo_ban = h.cod_banca AND v.codigo_lot = h.cod_loteria
                                   AND v.origen <> '0001'));
    UPDATE historico_ganancias h
      JOIN valores_rec_vigentes v ON v.codigo_ban = h.cod_banca AND v.codigo_lot = h.cod_loteria
       SET h.pct_tri = v.valor_por, h.pct_ter = v.valor_por_ter, h.pct_gan = v.valor_gan
     WHERE h.fecha >= v_desde AND h.pct_tri = 0 AND h.pct_ter = 0 AND h.pct_gan = 0 AND v.origen <> '0001'
       AND NOT EXISTS (SELECT 1 FROM porcentaje_agencia a
                        WHERE a.codigo_age = h.cod_agencia AND a.codigo_lot = h.cod_loteria)
       AND NOT EXISTS (SELECT 1 FROM porcentaje_receptor r
                        WHERE r.codigo_age = h.cod_banca AND r.codigo_lot = h.cod_loteria);
    SET v_rec = (SELECT MIN(g.fecha) FROM historico_ganancias_rec g
                   JOIN arbol_dia m ON m.fecha = g.fecha AND m.codigo_ban = g.cod_agencia AND m.modo_premia IN ('1', '2')
                  WHERE g.fecha >= v_desde
                    AND NOT EXISTS (SELECT 1 FROM valores_rec_dia v
                                     WHERE v.fecha = g.fecha AND v.codigo_ban = g.cod_agencia
                                       AND v.codigo_lot = g.cod_loteria)
                    AND EXISTS (SELECT 1 FROM valores_rec_vigentes v
                                 WHERE v.codigo_ban = g.cod_agencia AND v.codigo_lot = g.cod_loteria));
    COMMIT;
    IF v_age IS NOT NULL OR v_rec IS NOT NULL THEN
      CALL b_reconstruir(LEAST(IFNULL(v_age, v_rec), IFNULL(v_rec, v_age)));
    END IF;
    DELETE FROM historia_pendiente;
  END IF;
END$$

DELIMITER ;
