-- The partitions of the line tables (internal: the day close, the load and the administrator run
-- them). Both ren_tickets and historico_ren_tickets are partitioned by range of fecha
-- (db/migrations/0145_lineas_por_dia.sql): "dYYYYMMDD" holds that day alone, "hYYYYMMDD" the days
-- after the partition before it and before YYYY-MM-DD, "despues" every later day.
--
--   b_lineas_aislar(historia, d, limite, OUT parte)
--                        gives day d a partition of its own in ren_tickets (historia 0) or the
--                        history (1). parte: the partition that holds d's lines and no other day's at
--                        the end; NULL when that could not be done, or the table stayed busy (each
--                        ALTER is tried for a second: b_lineas_alterar). The partition that covers d
--                          - holds d alone, or lines of d and of no other day: it is the answer;
--                          - holds fewer than `limite` lines: it is split at d and d + 1 (the split
--                            copies them, and the table's writers wait meanwhile: a limit of 1
--                            splits empty partitions only);
--                          - in the history, holds lines of other days only, all on one side of d
--                            (a history loaded in bulk, or partitioned in one piece): it is split
--                            without writing a line (b_lineas_apartar);
--                          - else: NULL.
--   b_lineas_apartar     internal to b_lineas_aislar: the history's partition passes whole to
--                        ren_tickets_aparte, is split while empty, and its lines come back into the
--                        new partition on their side of d. No line is written: the server reads each
--                        once to check it fits (a few microseconds a line). During that read the
--                        partition's lines are out of the history. The day close does it under its
--                        mark (cierre_en_curso), so the settlement and the history of the day wait;
--                        a history loaded in bulk needs it once, since every day closed after it
--                        arrives as a partition of its own.
--   b_lineas_particiones() keeps ren_tickets' days ahead and behind: today and the next 14 days each
--                        get their partition while the partition that covers them is empty (it always
--                        is, unless lines dated further ahead were written); the empty partitions of
--                        days before today are merged into one. The daily close event (before its
--                        closes, at the quiet hour) and every load run it; not each close, whose
--                        sales would meet more changes of ren_tickets' definition. No
--                        line is ever dropped: partitions are only split, merged and exchanged, which
--                        copies or keeps what they hold.
--
--   b_lineas_alterar     runs every ALTER TABLE of this file: each waits a second for the table
--                        (WAIT 1; its writers queue behind it meanwhile), then lets them through for
--                        0.2 s, for as long as its caller allows. A sale's statements take ren_tickets
--                        for writing from its ticket's statement on (b_mon_ticket_alta), so no sale
--                        waits on such an ALTER while the ALTER waits on it; an annulment's
--                        transaction locks its ticket's lines (SELECT ... FOR UPDATE) right after its
--                        ticket, before a statement reads them (docs/db.md).
--
-- The statements name a table from a fixed pair, partitions read from the catalog and dates written
-- by DATE_FORMAT: no text from a caller reaches them.
DELIMITER $$

-- The ALTER TABLE whose text the caller of this file left in @b_lineas_alter (it says WAIT 1), tried
-- every 0.2 s for up to p_segundos while it meets a busy table (1205); each attempt is
-- a statement of its own (the server does not run an ALTER of partitions twice from one prepared
-- statement). p_ok 0 when it never could.
CREATE OR REPLACE PROCEDURE b_lineas_alterar(IN p_segundos DECIMAL(8,2), OUT p_ok TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_fin DATETIME(6) DEFAULT SYSDATE(6) + INTERVAL ROUND(IFNULL(p_segundos, 0) * 1000000) MICROSECOND;
  SET p_ok = 0;
  bucle: LOOP
    BEGIN
      DECLARE EXIT HANDLER FOR 1205 SET p_ok = 0;
      EXECUTE IMMEDIATE @b_lineas_alter;
      SET p_ok = 1;
    END;
    IF p_ok OR SYSDATE(6) >= v_fin THEN
      LEAVE bucle;
    END IF;
    DO SLEEP(0.2);
  END LOOP;
  SET @b_lineas_alter = NULL;
END$$

-- The partitions of one line table, in order, with their bounds (desde NULL: no lower bound; hasta
-- NULL: MAXVALUE), in the temporary table b_lineas_parts.
CREATE OR REPLACE PROCEDURE b_lineas_partes(IN p_historia TINYINT)
  READS SQL DATA
BEGIN
  CREATE OR REPLACE TEMPORARY TABLE b_lineas_parts (
    orden INT NOT NULL PRIMARY KEY,
    nombre VARCHAR(64) NOT NULL,
    desde DATE NULL,
    hasta DATE NULL
  ) ENGINE=MEMORY;
  INSERT INTO b_lineas_parts (orden, nombre, desde, hasta)
  SELECT orden, nombre, LAG(hasta) OVER (ORDER BY orden), hasta
    FROM (SELECT PARTITION_ORDINAL_POSITION AS orden, PARTITION_NAME AS nombre,
                 IF(PARTITION_DESCRIPTION = 'MAXVALUE', NULL,
                    CAST(TRIM(BOTH '\'' FROM PARTITION_DESCRIPTION) AS DATE)) AS hasta
            FROM information_schema.PARTITIONS
           WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = IF(p_historia, 'historico_ren_tickets', 'ren_tickets')
             AND PARTITION_NAME IS NOT NULL) x;
  IF EXISTS (SELECT 1 FROM b_lineas_parts WHERE nombre NOT REGEXP '^[a-z0-9_]+$') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Particion de las lineas con un nombre inesperado';
  END IF;
END$$

-- How many lines (up to p_tope) lie in [desde, hasta) of a line table.
CREATE OR REPLACE FUNCTION b_lineas_cuantas(p_historia TINYINT, p_desde DATE, p_hasta DATE, p_tope INT) RETURNS INT
  READS SQL DATA
BEGIN
  DECLARE v_desde DATE DEFAULT IFNULL(p_desde, '1000-01-01');
  DECLARE v_hasta DATE DEFAULT IFNULL(p_hasta, '9999-12-31');
  IF p_historia THEN
    RETURN (SELECT COUNT(*) FROM (SELECT 1 FROM historico_ren_tickets
                                   WHERE fecha >= v_desde AND (fecha < v_hasta OR p_hasta IS NULL) LIMIT p_tope) x);
  END IF;
  RETURN (SELECT COUNT(*) FROM (SELECT 1 FROM ren_tickets
                                 WHERE fecha >= v_desde AND (fecha < v_hasta OR p_hasta IS NULL) LIMIT p_tope) x);
END$$

-- The exchange of a line table's partition (a name read from the catalog) with a staging table:
-- ren_tickets_cierre (aparte 0) or ren_tickets_aparte (1), tried for up to `segundos` (at least one)
-- while the table stays busy; p_ok 0 when it stayed busy all along.
CREATE OR REPLACE PROCEDURE b_lineas_cambiar(IN p_historia TINYINT, IN p_parte VARCHAR(64), IN p_aparte TINYINT,
                                             IN p_segundos INT, OUT p_ok TINYINT)
  MODIFIES SQL DATA
BEGIN
  IF p_parte NOT REGEXP '^[a-z0-9_]+$' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Particion de las lineas con un nombre inesperado';
  END IF;
  SET @b_lineas_alter = CONCAT('ALTER TABLE ', IF(p_historia, 'historico_ren_tickets', 'ren_tickets'), ' WAIT 1',
                                     ' EXCHANGE PARTITION ', p_parte, ' WITH TABLE ',
                                     IF(p_aparte, 'ren_tickets_aparte', 'ren_tickets_cierre'));
  CALL b_lineas_alterar(GREATEST(IFNULL(p_segundos, 1), 1), p_ok);
END$$

-- Lines a split of the history left in ren_tickets_aparte (the server stopped between its steps) go
-- back into the history's partition that covers them all, while that one holds nothing.
CREATE OR REPLACE PROCEDURE b_lineas_recobrar()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_min, v_max DATE;
  DECLARE v_parte, v_otra VARCHAR(64);
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_ok TINYINT DEFAULT 0;
  SELECT MIN(fecha), MAX(fecha) INTO v_min, v_max FROM ren_tickets_aparte;
  IF v_min IS NOT NULL THEN
    CALL b_lineas_partes(1);
    SELECT nombre, desde, hasta INTO v_parte, v_desde, v_hasta FROM b_lineas_parts
     WHERE hasta > v_min OR hasta IS NULL ORDER BY orden LIMIT 1;
    SET v_otra = (SELECT nombre FROM b_lineas_parts WHERE hasta > v_max OR hasta IS NULL ORDER BY orden LIMIT 1);
    DROP TEMPORARY TABLE IF EXISTS b_lineas_parts;
    IF v_parte <=> v_otra AND b_lineas_cuantas(1, v_desde, v_hasta, 1) = 0 THEN
      CALL b_lineas_cambiar(1, v_parte, 1, 60, v_ok);
    END IF;
    IF NOT v_ok THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Hay lineas del historico en ren_tickets_aparte que no vuelven a su particion';
    END IF;
  END IF;
END$$

-- Internal to b_lineas_aislar: the history's partition p_parte, whose lines all fall in the new
-- partition p_destino, becomes the partitions p_partes without writing a line. p_ok 0 when the
-- history stayed busy; the lines are then where they were.
CREATE OR REPLACE PROCEDURE b_lineas_apartar(IN p_parte VARCHAR(64), IN p_partes TEXT, IN p_destino VARCHAR(64),
                                             OUT p_ok TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hecho TINYINT DEFAULT 0;
  SET p_ok = 0;
  CALL b_lineas_recobrar();
  CALL b_lineas_cambiar(1, p_parte, 1, 5, v_hecho);
  IF v_hecho THEN
    SET @b_lineas_alter = CONCAT('ALTER TABLE historico_ren_tickets WAIT 1 REORGANIZE PARTITION ', p_parte,
                                       ' INTO (', p_partes, ')');
    CALL b_lineas_alterar(1, p_ok);
    IF p_ok THEN
      CALL b_lineas_cambiar(1, p_destino, 1, 60, p_ok);
    ELSE
      -- The emptied partition could not be split: its lines go back as they were.
      CALL b_lineas_cambiar(1, p_parte, 1, 60, v_hecho);
    END IF;
    -- Whatever stayed in the staging table goes back now, or the next split finds it.
    CALL b_lineas_recobrar();
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_lineas_aislar(IN p_historia TINYINT, IN p_dia DATE, IN p_limite INT,
                                             OUT p_parte VARCHAR(64))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_nombre, v_destino VARCHAR(64);
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_partes TEXT DEFAULT '';
  DECLARE v_limite INT DEFAULT GREATEST(IFNULL(p_limite, 1), 1);
  DECLARE v_antes, v_dia, v_despues, v_ok TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR 1205
  BEGIN
    SET p_parte = NULL;
  END;
  SET p_parte = NULL;
  CALL b_lineas_partes(p_historia);
  SELECT nombre, desde, hasta INTO v_nombre, v_desde, v_hasta FROM b_lineas_parts
   WHERE hasta > p_dia OR hasta IS NULL ORDER BY orden LIMIT 1;
  DROP TEMPORARY TABLE IF EXISTS b_lineas_parts;
  IF v_nombre IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Las lineas no estan particionadas por dia';
  END IF;
  -- The partitions that take the covering one's place: the days before d, d, the days after it.
  IF v_desde IS NULL OR v_desde < p_dia THEN
    SET v_partes = CONCAT('PARTITION h', DATE_FORMAT(p_dia, '%Y%m%d'), ' VALUES LESS THAN (''',
                          DATE_FORMAT(p_dia, '%Y-%m-%d'), '''), ');
  END IF;
  SET v_partes = CONCAT(v_partes, 'PARTITION d', DATE_FORMAT(p_dia, '%Y%m%d'), ' VALUES LESS THAN (''',
                        DATE_FORMAT(p_dia + INTERVAL 1 DAY, '%Y-%m-%d'), ''')');
  IF v_hasta IS NULL THEN
    SET v_partes = CONCAT(v_partes, ', PARTITION despues VALUES LESS THAN (MAXVALUE)');
  ELSEIF v_hasta > p_dia + INTERVAL 1 DAY THEN
    SET v_partes = CONCAT(v_partes, ', PARTITION h', DATE_FORMAT(v_hasta, '%Y%m%d'), ' VALUES LESS THAN (''',
                          DATE_FORMAT(v_hasta, '%Y-%m-%d'), ''')');
  END IF;

  IF v_desde <=> p_dia AND v_hasta <=> p_dia + INTERVAL 1 DAY THEN
    SET p_parte = v_nombre;
  ELSEIF b_lineas_cuantas(p_historia, v_desde, v_hasta, v_limite) < v_limite THEN
    SET @b_lineas_alter = CONCAT('ALTER TABLE ', IF(p_historia, 'historico_ren_tickets', 'ren_tickets'), ' WAIT 1',
                                       ' REORGANIZE PARTITION ', v_nombre, ' INTO (', v_partes, ')');
    CALL b_lineas_alterar(1, v_ok);
    IF v_ok THEN
      SET p_parte = CONCAT('d', DATE_FORMAT(p_dia, '%Y%m%d'));
    END IF;
  ELSE
    -- Where the partition's lines lie around d (reads of the key, which leads with fecha).
    IF v_desde IS NULL OR v_desde < p_dia THEN
      SET v_antes = b_lineas_cuantas(p_historia, v_desde, p_dia, 1) > 0;
    END IF;
    SET v_dia = b_lineas_cuantas(p_historia, p_dia, p_dia + INTERVAL 1 DAY, 1) > 0;
    IF v_hasta IS NULL OR v_hasta > p_dia + INTERVAL 1 DAY THEN
      SET v_despues = b_lineas_cuantas(p_historia, p_dia + INTERVAL 1 DAY, v_hasta, 1) > 0;
    END IF;
    IF v_dia AND NOT v_antes AND NOT v_despues THEN
      SET p_parte = v_nombre;
    ELSEIF p_historia AND NOT v_dia AND NOT (v_antes AND v_despues) THEN
      SET v_destino = IF(v_antes, CONCAT('h', DATE_FORMAT(p_dia, '%Y%m%d')),
                         IF(v_hasta IS NULL, 'despues', CONCAT('h', DATE_FORMAT(v_hasta, '%Y%m%d'))));
      CALL b_lineas_apartar(v_nombre, v_partes, v_destino, v_ok);
      IF v_ok THEN
        SET p_parte = CONCAT('d', DATE_FORMAT(p_dia, '%Y%m%d'));
      END IF;
    END IF;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_lineas_particiones()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_parte VARCHAR(64);
  DECLARE i INT DEFAULT 0;
  DECLARE v_nombres TEXT;
  DECLARE v_hasta DATE;
  DECLARE v_orden INT DEFAULT 0;
  DECLARE v_ok TINYINT;
  DECLARE EXIT HANDLER FOR 1205
  BEGIN
    DROP TEMPORARY TABLE IF EXISTS b_lineas_parts;
  END;
  WHILE i <= 14 DO
    CALL b_lineas_aislar(0, v_hoy + INTERVAL i DAY, 1, v_parte);
    SET i = i + 1;
  END WHILE;
  -- Every run of two or more empty partitions wholly before today becomes one.
  CALL b_lineas_partes(0);
  CREATE OR REPLACE TEMPORARY TABLE b_lineas_vacias (orden INT NOT NULL PRIMARY KEY) ENGINE=MEMORY;
  INSERT INTO b_lineas_vacias
  SELECT orden FROM b_lineas_parts
   WHERE hasta <= v_hoy AND b_lineas_cuantas(0, desde, hasta, 1) = 0;
  bucle: LOOP
    -- The next run: from the first empty partition after v_orden while its neighbours are empty too.
    SET v_orden = (SELECT MIN(orden) FROM b_lineas_vacias WHERE orden > v_orden);
    IF v_orden IS NULL THEN
      LEAVE bucle;
    END IF;
    SET i = v_orden;
    WHILE EXISTS (SELECT 1 FROM b_lineas_vacias WHERE orden = i + 1) DO
      SET i = i + 1;
    END WHILE;
    IF i > v_orden THEN
      SELECT GROUP_CONCAT(nombre ORDER BY orden SEPARATOR ', '), MAX(hasta) INTO v_nombres, v_hasta
        FROM b_lineas_parts WHERE orden BETWEEN v_orden AND i;
      SET @b_lineas_alter = CONCAT('ALTER TABLE ren_tickets WAIT 1 REORGANIZE PARTITION ', v_nombres,
                                         ' INTO (PARTITION h', DATE_FORMAT(v_hasta, '%Y%m%d'),
                                         ' VALUES LESS THAN (''', DATE_FORMAT(v_hasta, '%Y-%m-%d'), '''))');
      CALL b_lineas_alterar(1, v_ok);
    END IF;
    SET v_orden = i;
  END LOOP;
  DROP TEMPORARY TABLE IF EXISTS b_lineas_vacias;
  DROP TEMPORARY TABLE IF EXISTS b_lineas_parts;
END$$

DELIMITER ;
