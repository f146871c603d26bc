-- The live monitor's running totals (db/routines/sales/monitoreo_totales.sql).
--
-- mon_delta: what each change of a counted line adds to or takes from its group, written by the
--   triggers of tickets and ren_tickets in the writer's own transaction; rows are only inserted there
--   (no row is shared by two sales), and the fold deletes the ones it took in. cuenta is +1 (the line
--   enters the monitor's count) or -1 (it leaves), monto carries the same sign.
-- mon_total: one row per day, lottery, number and sign of the folded deltas: the sum, the count, the
--   sum of squares and the largest line as llave = monto * 10^22 - id_ren (the largest amount, the
--   first written on a tie; id_ren stays below 10^20). recontar marks a group whose largest line
--   left: the fold finds it again from the lines.
-- mon_pendiente: the days whose totals a load must rebuild (b_tras_carga).
CREATE TABLE IF NOT EXISTS mon_delta (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fecha       DATE            NOT NULL,
  cod_loteria VARCHAR(40)     NOT NULL,
  numero      VARCHAR(20)     NOT NULL,
  signo       VARCHAR(20)     NOT NULL DEFAULT '',
  cifras      TINYINT         NULL,
  id_ren      BIGINT UNSIGNED NOT NULL,
  monto       DECIMAL(14,2)   NOT NULL,
  cuenta      TINYINT         NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS mon_total (
  fecha       DATE            NOT NULL,
  cod_loteria VARCHAR(40)     NOT NULL,
  numero      VARCHAR(20)     NOT NULL,
  signo       VARCHAR(20)     NOT NULL DEFAULT '',
  cifras      TINYINT         NULL,
  mt          DECIMAL(20,2)   NOT NULL DEFAULT 0,
  cuenta      INT             NOT NULL DEFAULT 0,
  m2          DECIMAL(30,4)   NOT NULL DEFAULT 0,
  llave       DECIMAL(40,0)   NULL,
  recontar    TINYINT         NOT NULL DEFAULT 0,
  PRIMARY KEY (fecha, cod_loteria, numero, signo),
  KEY mon_total_recontar (recontar)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS mon_pendiente (
  fecha DATE NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

-- An existing database gets today's totals at the end of this load.
INSERT IGNORE INTO mon_pendiente (fecha)
  SELECT COALESCE(CAST((SELECT valor FROM cfg_banca WHERE clave = 'reloj_fecha') AS DATE), CURRENT_DATE);
