-- The partitions of the line tables (internal: the day close, the load and the administrator run
-- them). Both ren_tickets and historico_ren_tickets are partitioned by range of fecha
-- (db/migrations/0145_lineas_por_dia.sql): "dYYYYMMDD" holds that day alone, "hYYYYMMDD" the days
-- after the partition before it and before YYYY-MM-DD, "despues" every later day.
--
--   b_lineas_aislar(historia, d, limite, OUT parte)
--                        gives day d a partition of its own in ren_tickets (historia 0) or the
--                        history (1): the partition that covers it is split at d and d + 1 when it
--                        holds fewer than `limite` lines (the split copies them, and the table's
--                        writers wait meanwhile: a limit of 1 splits empty partitions only). parte:
--                        the name of d's partition at the end; NULL when the covering one holds too
--                        many lines or its table stayed busy for a second (ALTER ... WAIT 1).
--   b_lineas_particiones() keeps ren_tickets' days ahead and behind: today and the next 14 days each
--                        get their partition while the partition that covers them is empty (it always
--                        is, unless lines dated further ahead were written); the empty partitions of
--                        days before today are merged into one. The daily close event (before its
--                        closes, at the quiet hour) and every load run it; not each close, whose
--                        sales would meet more changes of ren_tickets' definition. No
--                        line is ever dropped: partitions are only split and merged, which copies what
--                        they hold.
--
-- The statements name a table from a fixed pair, partitions read from the catalog and dates written
-- by DATE_FORMAT: no text from a caller reaches them.
DELIMITER $$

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

CREATE OR REPLACE PROCEDURE b_lineas_aislar(IN p_historia TINYINT, IN p_dia DATE, IN p_limite INT,
                                             OUT p_parte VARCHAR(64))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_nombre VARCHAR(64);
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_partes TEXT DEFAULT '';
  DECLARE EXIT HANDLER FOR 1205
  BEGIN
    SET p_parte = NULL;
  END;
  SET p_parte = NULL;
  CALL b_lineas_partes(p_historia);
  SELECT nombre, desde, hasta INTO v_nombre, v_desde, v_hasta FROM b_lineas_parts
   WHERE hasta > p_dia OR hasta IS NULL ORDER BY orden LIMIT 1;
  IF v_nombre IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Las lineas no estan particionadas por dia';
  END IF;
  IF v_desde <=> p_dia AND v_hasta <=> p_dia + INTERVAL 1 DAY THEN
    SET p_parte = v_nombre;
  ELSEIF b_lineas_cuantas(p_historia, v_desde, v_hasta, GREATEST(IFNULL(p_limite, 1), 1)) < GREATEST(IFNULL(p_limite, 1), 1) THEN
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
    EXECUTE IMMEDIATE CONCAT('ALTER TABLE ', IF(p_historia, 'historico_ren_tickets', 'ren_tickets'),
                             ' WAIT 1 REORGANIZE PARTITION ', v_nombre, ' INTO (', v_partes, ')');
    SET p_parte = CONCAT('d', DATE_FORMAT(p_dia, '%Y%m%d'));
  END IF;
  DROP TEMPORARY TABLE IF EXISTS b_lineas_parts;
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
      EXECUTE IMMEDIATE CONCAT('ALTER TABLE ren_tickets WAIT 1 REORGANIZE PARTITION ', v_nombres,
                               ' INTO (PARTITION h', DATE_FORMAT(v_hasta, '%Y%m%d'), ' VALUES LESS THAN (''',
                               DATE_FORMAT(v_hasta, '%Y-%m-%d'), '''))');
    END IF;
    SET v_orden = i;
  END LOOP;
  DROP TEMPORARY TABLE IF EXISTS b_lineas_vacias;
  DROP TEMPORARY TABLE IF EXISTS b_lineas_parts;
END$$

DELIMITER ;
