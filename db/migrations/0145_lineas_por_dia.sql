-- The lines of each day in a partition of their own, in both line tables.
--
-- ren_tickets and historico_ren_tickets get one definition (columns, keys, index names) and are
-- partitioned by range of fecha, so that the day close hands a day's partition from one table to
-- the other (ALTER TABLE ... EXCHANGE PARTITION through ren_tickets_cierre) instead of writing and
-- deleting every line (db/routines/sales/cierre.sql, db/routines/sales/particiones.sql).
--
-- Keys: clustered by (fecha, cod_loteria, id_ren), one day's lines of one lottery together (what
-- the settlement of a draw and the close read); id_ren unique with its day (a partitioned table's
-- unique keys carry its partitioning column; the sequence ren_tickets_id gives every line its own
-- id, and the insert trigger refuses an id sent by the writer that either table holds). The history
-- takes the open days' indexes: the number index of the history is the first columns of
-- ren_tickets_dispo. ren_tickets_fecha goes: fecha leads the clustered key.
--
-- Partitions: "dYYYYMMDD" holds day YYYY-MM-DD alone; "hYYYYMMDD" every day after the partition
-- before it and before YYYY-MM-DD; "despues" every later day. Here: in ren_tickets a partition for
-- every day with lines of the last 62 days and for today and the next 14 days; in the history one
-- for every day of the last 62 days. b_lineas_particiones keeps the days ahead.
--
-- ren_tickets_cierre: the close's staging table (a day's partition passes through it).
-- cierre_en_curso: the day whose lines the close is handing over, and its connection: settlement
-- and the history of that day wait for the close's end meanwhile.

CREATE TABLE IF NOT EXISTS cierre_en_curso (
  fecha    DATE            NOT NULL PRIMARY KEY,
  conexion BIGINT UNSIGNED NOT NULL,
  desde    DATETIME        NOT NULL
) ENGINE=InnoDB;

DELIMITER $$
CREATE OR REPLACE PROCEDURE b_mig_0145_particiones(IN p_historia TINYINT, OUT p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT CURRENT_DATE;
  DECLARE v_cota, v_dia DATE DEFAULT NULL;
  DECLARE v_fin, i INT DEFAULT 0;
  DECLARE c CURSOR FOR SELECT dia FROM b_mig_dias ORDER BY dia;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  CREATE OR REPLACE TEMPORARY TABLE b_mig_dias (dia DATE NOT NULL PRIMARY KEY);
  IF p_historia THEN
    INSERT INTO b_mig_dias SELECT DISTINCT fecha FROM historico_ren_tickets
     WHERE fecha >= v_hoy - INTERVAL 62 DAY AND fecha < v_hoy + INTERVAL 1 YEAR;
  ELSE
    INSERT INTO b_mig_dias SELECT DISTINCT fecha FROM ren_tickets
     WHERE fecha >= v_hoy - INTERVAL 62 DAY AND fecha < v_hoy + INTERVAL 1 YEAR;
    WHILE i <= 14 DO
      INSERT IGNORE INTO b_mig_dias VALUES (v_hoy + INTERVAL i DAY);
      SET i = i + 1;
    END WHILE;
  END IF;
  SET p_texto = '';
  OPEN c;
  bucle: LOOP
    FETCH c INTO v_dia;
    IF v_fin THEN
      LEAVE bucle;
    END IF;
    IF v_cota IS NULL OR v_cota < v_dia THEN
      SET p_texto = CONCAT(p_texto, 'PARTITION h', DATE_FORMAT(v_dia, '%Y%m%d'), ' VALUES LESS THAN (''',
                           DATE_FORMAT(v_dia, '%Y-%m-%d'), '''), ');
    END IF;
    SET v_cota = v_dia + INTERVAL 1 DAY;
    SET p_texto = CONCAT(p_texto, 'PARTITION d', DATE_FORMAT(v_dia, '%Y%m%d'), ' VALUES LESS THAN (''',
                         DATE_FORMAT(v_cota, '%Y-%m-%d'), '''), ');
  END LOOP;
  CLOSE c;
  DROP TEMPORARY TABLE b_mig_dias;
  SET p_texto = CONCAT(' PARTITION BY RANGE COLUMNS (fecha) (', p_texto, 'PARTITION despues VALUES LESS THAN (MAXVALUE))');
END$$

BEGIN NOT ATOMIC
  DECLARE v_texto TEXT;
  -- Both tables' keys and indexes, in one order (the exchange compares them one by one).
  DECLARE v_indices TEXT DEFAULT
    'ADD PRIMARY KEY (fecha, cod_loteria, id_ren), '
    'ADD UNIQUE KEY ren_tickets_id (id_ren, fecha), '
    'ADD KEY ren_tickets_agencia (cod_agencia, fecha), '
    'ADD KEY ren_tickets_dispo (cod_loteria, numero, fecha, anulado, signo, cod_agencia, monto), '
    'ADD KEY ren_tickets_de_ticket (cod_agencia, nro_ticket), '
    'ADD KEY ren_tickets_loteria (cod_loteria, fecha, anulado, valida, tipo)';
  IF NOT EXISTS (SELECT 1 FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = DATABASE()
                    AND TABLE_NAME = 'ren_tickets' AND PARTITION_NAME IS NOT NULL) THEN
    CALL b_mig_0145_particiones(0, v_texto);
    EXECUTE IMMEDIATE CONCAT(
      'ALTER TABLE ren_tickets DROP PRIMARY KEY, DROP INDEX IF EXISTS ren_tickets_agencia, ',
      'DROP INDEX IF EXISTS ren_tickets_numero, DROP INDEX IF EXISTS ren_tickets_dispo, ',
      'DROP INDEX IF EXISTS ren_tickets_de_ticket, DROP INDEX IF EXISTS ren_tickets_loteria, ',
      'DROP INDEX IF EXISTS ren_tickets_fecha, ', v_indices, v_texto);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = DATABASE()
                    AND TABLE_NAME = 'historico_ren_tickets' AND PARTITION_NAME IS NOT NULL) THEN
    CALL b_mig_0145_particiones(1, v_texto);
    EXECUTE IMMEDIATE CONCAT(
      'ALTER TABLE historico_ren_tickets DROP PRIMARY KEY, DROP INDEX IF EXISTS historico_ren_tickets_id, ',
      'DROP INDEX IF EXISTS historico_ren_tickets_agencia, DROP INDEX IF EXISTS historico_ren_tickets_numero, ',
      'DROP INDEX IF EXISTS historico_ren_tickets_de_ticket, DROP INDEX IF EXISTS historico_ren_tickets_fecha, ',
      v_indices, v_texto);
  END IF;
END$$
DELIMITER ;

DROP PROCEDURE b_mig_0145_particiones;

CREATE TABLE IF NOT EXISTS ren_tickets_cierre LIKE historico_ren_tickets;
ALTER TABLE ren_tickets_cierre REMOVE PARTITIONING;
