-- The day close and the rebuild of the sales history (internal: the server's event, the
-- administrator and other routines run them; the console does not).
--
--   b_cierre_dia(d)      closes day d, which must lie before hoy() (its lines are no longer sold),
--                        in one transaction under the lock row 'cierre:<d>':
--                          1. the snapshot of the tree, owners and sub-bank values (b_historia_foto;
--                             a day closed again keeps the snapshot it was first built with);
--                          2. moves the lines of d from ren_tickets to historico_ren_tickets with their
--                             ids and classification (tickets keeps every day): the day's partition
--                             passes from one table to the other (b_cierre_intercambio, before the
--                             transaction), and what is left, or all of it when the partitions do
--                             not allow that, is moved row by row in chunks (b_cierre_mover);
--                          3-4. the agency and sub-bank rows of d (b_historia_dia);
--                          5. records the close in cierre_dia and sets datos_banca.fecha_pre to d
--                             (never back to an earlier day when an older day is closed again);
--                          6. recomputes the account day rows of every code of d, and their carry
--                             from d on (acc_recalc_aislado, under every 'acc:' row: a code whose
--                             figures would leave the rows' range is logged and left as it was, and
--                             stops no other code, here nor in 7.);
--                          7. opens every day up to today not opened yet (acc_abrir_dias);
--                          8. deletes the generated blocked numbers (tapados2.tipo 'G...') dated up
--                             to d; the manual ones stay;
--                        and one audit row. Running it again changes no history, line or money row.
--                        Steps 1 and 3-8 are one transaction. The hand-over of step 2 runs before it,
--                        as two statements that each move the whole day at once: the reports (which
--                        read a past day from the history only) and the checks that read ren_tickets
--                        only see the whole day on one side. Between the two the day's lines are in
--                        ren_tickets_cierre alone, for a few milliseconds; cierre_en_curso names the
--                        day from before the first to the end of the transaction, and the settlement
--                        and history of that day are refused meanwhile (b_cierre_en_curso). A close
--                        that stops half-way leaves the lines where one of its steps put them; the
--                        next close puts lines found in ren_tickets_cierre into the history
--                        (b_cierre_recobrar) and carries on.
--   b_cierre_pendientes() keeps ren_tickets' partitions (b_lineas_particiones), then
--                        closes every day before hoy() that is not closed yet, oldest first, each by
--                        b_cierre_dia_reintentos: the days that still hold lines in ren_tickets and
--                        every day after the last closed one (yesterday when none was ever closed).
--                        A close a deadlock or a lock wait time-out undid runs again (up to five
--                        times in all). A day the server missed is caught up at the next run; a
--                        day whose close fails stops the run there (the error goes up) and is tried
--                        again next time. The server's event b_cierre_diario runs it daily.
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
-- another writer) fails the close, which then gives the day back as it was.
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
    SET v_hasta = (SELECT id_ren FROM ren_tickets FORCE INDEX (ren_tickets_id)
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
        FROM ren_tickets FORCE INDEX (ren_tickets_id)
       WHERE fecha = p_fecha AND id_ren BETWEEN v_desde AND v_hasta;
    INSERT INTO historico_ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto,
                                       anulado, valida, tipo, familia, cifras)
      SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado,
             valida, tipo, familia, cifras
        FROM b_cierre_lineas;
    SET v_copiadas = ROW_COUNT();
    DROP TEMPORARY TABLE b_cierre_lineas;
    DELETE r FROM ren_tickets r FORCE INDEX (ren_tickets_id)
     WHERE r.fecha = p_fecha AND r.id_ren BETWEEN v_desde AND v_hasta;
    IF ROW_COUNT() <> v_copiadas THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Las lineas del dia cambiaron durante el cierre';
    END IF;
    SET p_lineas = p_lineas + v_copiadas;
    SET v_desde = (SELECT MIN(id_ren) FROM ren_tickets FORCE INDEX (ren_tickets_id)
                    WHERE fecha = p_fecha AND id_ren > v_hasta);
  END WHILE;
  SET @b_cierre_mueve = NULL;
END$$

-- Internal: whether day d's lines are being handed over by a close on another connection; a locking
-- read (the newest state, and a close that has not marked the day yet waits for the caller's
-- transaction). The settlement and the history of a day refuse meanwhile.
CREATE OR REPLACE PROCEDURE b_cierre_en_curso(IN p_fecha DATE)
  READS SQL DATA
BEGIN
  DECLARE v_n INT;
  DECLARE v_msg VARCHAR(200);
  SELECT COUNT(*) INTO v_n FROM cierre_en_curso WHERE fecha = p_fecha AND conexion <> CONNECTION_ID() LOCK IN SHARE MODE;
  IF v_n > 0 THEN
    SET v_msg = CONCAT('El dia ', p_fecha, ' se esta cerrando: intente de nuevo al terminar el cierre');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;
END$$

-- Internal: what a close that stopped half-way left. Lines in ren_tickets_cierre (their day's
-- partition had left ren_tickets and not reached the history) go into the history with their ids and
-- classification; with p_marcas 1, the marks of closes whose connection is gone, or is this one, are
-- removed too. Runs in the caller's transaction, under the lock row 'cierre'.
CREATE OR REPLACE PROCEDURE b_cierre_recobrar(IN p_marcas TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET @b_cierre_mueve = NULL;
    RESIGNAL;
  END;
  IF EXISTS (SELECT 1 FROM ren_tickets_cierre) THEN
    SET @b_cierre_mueve = 1;
    INSERT INTO historico_ren_tickets SELECT * FROM ren_tickets_cierre;
    SET @b_cierre_mueve = NULL;
    DELETE FROM ren_tickets_cierre;
  END IF;
  DELETE c FROM cierre_en_curso c
   WHERE p_marcas AND (c.conexion = CONNECTION_ID()
                       OR NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST p WHERE p.ID = c.conexion));
END$$

-- Internal: the exchange of a line table's partition (a name b_lineas_aislar read from the catalog)
-- with ren_tickets_cierre, tried for up to `segundos` while the table stays busy (b_lineas_cambiar).
CREATE OR REPLACE PROCEDURE b_cierre_cambiar(IN p_historia TINYINT, IN p_parte VARCHAR(64), IN p_segundos INT,
                                             OUT p_ok TINYINT)
  MODIFIES SQL DATA
BEGIN
  CALL b_lineas_cambiar(p_historia, p_parte, 0, p_segundos, p_ok);
END$$

-- Internal: a close that failed after its hand-over gives the day back: the history's partition of
-- the day (which held nothing before the hand-over) passes through ren_tickets_cierre to ren_tickets'
-- partition of the day, while that is still empty. Otherwise the lines stay in the history, where the
-- next close finds them.
CREATE OR REPLACE PROCEDURE b_cierre_devolver(IN p_fecha DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_parte_r, v_parte_h VARCHAR(64);
  DECLARE v_hecho TINYINT DEFAULT 0;
  CALL b_lineas_aislar(1, p_fecha, 1, v_parte_h);
  CALL b_lineas_aislar(0, p_fecha, 1, v_parte_r);
  IF v_parte_h IS NOT NULL AND v_parte_r IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ren_tickets_cierre)
     AND NOT EXISTS (SELECT 1 FROM ren_tickets WHERE fecha = p_fecha) THEN
    CALL b_cierre_cambiar(1, v_parte_h, 60, v_hecho);
    IF v_hecho THEN
      CALL b_cierre_cambiar(0, v_parte_r, 60, v_hecho);
    END IF;
  END IF;
END$$

-- Internal: step 2 where the partitions allow it. Day d gets a partition of its own in both tables
-- (b_lineas_aislar: an empty one of the history, split off whatever the history's partition around d
-- holds as long as none of it is of d and it all lies on one side of d; in ren_tickets the partition
-- that holds d's lines and no other day's, split off one of fewer than 10,000 lines when there is
-- none), and ren_tickets' partition passes through ren_tickets_cierre to the history's: two ALTER TABLE ... EXCHANGE PARTITION, which move no row. Each is tried again
-- for about a minute while its table stays busy (b_cierre_cambiar); a history that stays busy takes
-- the lines row by row from ren_tickets_cierre. p_lineas: the lines handed over; NULL when nothing
-- was (the day's partition holds other days' lines, the history holds lines of the day, or
-- ren_tickets stayed busy): the caller moves them row by row. Another close handing over its lines
-- refuses this one. Each step commits; the mark in cierre_en_curso stays for the caller to remove.
CREATE OR REPLACE PROCEDURE b_cierre_intercambio(IN p_fecha DATE, OUT p_lineas BIGINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_clave VARCHAR(80) DEFAULT CONCAT('cierre:', p_fecha);
  DECLARE v_parte_r, v_parte_h VARCHAR(64);
  DECLARE v_hecho TINYINT DEFAULT 0;
  DECLARE v_otro DATE;
  DECLARE v_msg VARCHAR(200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET @b_cierre_mueve = NULL;
    ROLLBACK;
    -- Lines taken out of ren_tickets and not yet in the history go back.
    IF v_parte_r IS NOT NULL AND EXISTS (SELECT 1 FROM ren_tickets_cierre) THEN
      CALL b_cierre_cambiar(0, v_parte_r, 60, v_hecho);
    END IF;
    RESIGNAL;
  END;
  SET p_lineas = NULL;

  -- The mark, under the day's lock row (a settlement of the day under way ends first) and the row
  -- 'cierre' (one staging table: one hand-over at a time).
  START TRANSACTION;
  CALL b_bloqueo(v_clave);
  CALL b_bloqueo_turno('cierre');
  CALL b_cierre_recobrar(1);
  SET v_otro = (SELECT MIN(fecha) FROM cierre_en_curso);
  IF v_otro IS NOT NULL THEN
    SET v_msg = CONCAT('Otro cierre entrega las lineas del dia ', v_otro, ': intente de nuevo al terminar');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;
  INSERT INTO cierre_en_curso (fecha, conexion, desde) VALUES (p_fecha, CONNECTION_ID(), b_reloj());
  COMMIT;
  -- Lines a split of the history left out of it go back first.
  CALL b_lineas_recobrar();

  IF EXISTS (SELECT 1 FROM ren_tickets WHERE fecha = p_fecha) THEN
    CALL b_lineas_aislar(1, p_fecha, 10000, v_parte_h);
    IF v_parte_h IS NOT NULL AND b_lineas_cuantas(1, p_fecha, p_fecha + INTERVAL 1 DAY, 1) = 0 THEN
      CALL b_lineas_aislar(0, p_fecha, 10000, v_parte_r);
    END IF;
  END IF;
  IF v_parte_r IS NOT NULL THEN
    CALL b_cierre_cambiar(0, v_parte_r, 60, v_hecho);
  END IF;
  IF v_hecho THEN
    SET p_lineas = (SELECT COUNT(*) FROM ren_tickets_cierre);
    CALL b_cierre_cambiar(1, v_parte_h, 60, v_hecho);
    IF NOT v_hecho THEN
      START TRANSACTION;
      CALL b_cierre_recobrar(0);
      COMMIT;
    END IF;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_cierre_dia(IN p_fecha DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usuario VARCHAR(30) DEFAULT IF(b_sesion_usuario() = '', LEFT(SUBSTRING_INDEX(USER(), '@', 1), 30),
                                           b_sesion_usuario());
  DECLARE v_lineas BIGINT DEFAULT 0;
  DECLARE v_cambiadas BIGINT DEFAULT NULL;
  DECLARE v_clave VARCHAR(80) DEFAULT CONCAT('cierre:', p_fecha);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET @b_cierre_mueve = NULL;
    ROLLBACK;
    -- The day's lines go back to ren_tickets, and its mark goes (lines a hand-over left half-way in
    -- ren_tickets_cierre stay there for the next close to find).
    IF v_cambiadas IS NOT NULL THEN
      CALL b_cierre_devolver(p_fecha);
    END IF;
    DELETE FROM cierre_en_curso WHERE conexion = CONNECTION_ID() AND NOT EXISTS (SELECT 1 FROM ren_tickets_cierre);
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
  CALL b_cierre_intercambio(p_fecha, v_cambiadas);
  IF @@log_bin = 0 OR @@binlog_format <> 'STATEMENT' THEN
    SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  END IF;
  START TRANSACTION;
  CALL b_bloqueo(v_clave);
  -- Every account row before the history changes (6. below reads it).
  CALL acc_bloquear(NULL);

  -- 1. The snapshot is taken by b_historia_dia below, before it builds the day's rows.

  -- What the hand-over left in ren_tickets (everything when it could not run).
  CALL b_cierre_mover(p_fecha, 50000, v_lineas);
  SET v_lineas = v_lineas + IFNULL(v_cambiadas, 0);
  -- The history of the day, once its lines are all in one table: building it before the move costs
  -- the move several times its own time (measured by bench/day_close.cpp).
  CALL b_historia_dia(p_fecha, NULL, NULL, 0);

  INSERT INTO cierre_dia (fecha, cerrado, veces) VALUES (p_fecha, TIMESTAMP(hoy(), ahora()), 1)
    ON DUPLICATE KEY UPDATE cerrado = VALUES(cerrado), veces = veces + 1;
  UPDATE datos_banca SET fecha_pre = p_fecha WHERE fecha_pre IS NULL OR fecha_pre < p_fecha;

  -- 6. The accounts: every code's day row of d (the day's result enters it now) and the carry of the
  -- days after it, whose own figures the close does not change; 7. every day up to today opened with a
  -- row for every code.
  CALL acc_recalc_aislado(p_fecha, p_fecha);
  CALL acc_abrir_dias();

  DELETE FROM tapados2 WHERE tipo LIKE 'G%' AND fecha <= p_fecha;

  CALL b_auditar('', '0001', v_usuario,
                 CONCAT('b_cierre_dia ', p_fecha, ' lineas=', v_lineas,
                        ' agencias=', (SELECT COUNT(*) FROM historico_ganancias WHERE fecha = p_fecha),
                        ' receptores=', (SELECT COUNT(*) FROM historico_ganancias_rec WHERE fecha = p_fecha)));
  DELETE FROM cierre_en_curso WHERE fecha = p_fecha;
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_reconstruir(IN p_desde DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usuario VARCHAR(30) DEFAULT IF(b_sesion_usuario() = '', LEFT(SUBSTRING_INDEX(USER(), '@', 1), 30),
                                           b_sesion_usuario());
  DECLARE v_dia DATE;
  DECLARE v_dias INT DEFAULT 0;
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
    CALL b_bloqueo(CONCAT('cierre:', v_dia));
    CALL acc_bloquear(NULL);
    CALL b_historia_dia(v_dia, NULL, NULL, 0);
    COMMIT;
    SET v_dias = v_dias + 1;
    SET v_dia = (SELECT MIN(fecha) FROM cierre_dia WHERE fecha > v_dia);
  END WHILE;
  -- The account rows of every code from desde on, from the rebuilt history; a code that cannot carry
  -- its figures is set aside out of range and named, as the close does, and stops no other code.
  START TRANSACTION;
  CALL acc_bloquear(NULL);
  CALL acc_recalc_aislado(p_desde, NULL);
  COMMIT;
  CALL b_auditar('', '0001', v_usuario, CONCAT('b_reconstruir ', p_desde, ' dias=', v_dias));
END$$

-- The close of day p_fecha as the nightly run makes it: a deadlock or a lock wait that timed out (a
-- holder the lock watchdog, b_vigia, has ended since) undid the whole close (b_cierre_dia gives the day
-- back as it was), so it runs again, up to five times in all; the last failure goes up.
CREATE OR REPLACE PROCEDURE b_cierre_dia_reintentos(IN p_fecha DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_intento INT DEFAULT 1;
  WHILE v_intento < 5 DO
    BEGIN
      DECLARE EXIT HANDLER FOR SQLSTATE '40001', 1205 SET v_intento = v_intento + 1;
      CALL b_cierre_dia(p_fecha);
      SET v_intento = 0;
    END;
    IF v_intento = 0 THEN
      SET v_intento = 9;
    ELSEIF v_intento < 5 THEN
      DO SLEEP(0.05 * v_intento);
    END IF;
  END WHILE;
  IF v_intento = 5 THEN
    CALL b_cierre_dia(p_fecha);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_cierre_pendientes()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_dia, v_lineas, v_tras DATE;
  CALL b_lineas_particiones();
  bucle: LOOP
    SET v_lineas = (SELECT MIN(r.fecha) FROM ren_tickets r WHERE r.fecha < v_hoy
                       AND NOT EXISTS (SELECT 1 FROM cierre_dia c WHERE c.fecha = r.fecha));
    SET v_tras = IFNULL((SELECT MAX(fecha) + INTERVAL 1 DAY FROM cierre_dia), v_hoy - INTERVAL 1 DAY);
    SET v_dia = IF(v_tras >= v_hoy, v_lineas, IF(v_lineas IS NULL OR v_lineas > v_tras, v_tras, v_lineas));
    IF v_dia IS NULL THEN
      LEAVE bucle;
    END IF;
    CALL b_cierre_dia_reintentos(v_dia);
  END LOOP;
END$$

CREATE OR REPLACE PROCEDURE b_historia_pendiente()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_desde DATE DEFAULT (SELECT MIN(desde) FROM historia_pendiente);
  DECLARE v_age, v_rec DATE;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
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
