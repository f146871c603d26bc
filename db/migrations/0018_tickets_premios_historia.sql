-- Tickets, their lines and prizes; the results of the draws; the sales history and the day close.
--
-- The terminals write tickets, ticket lines and connection rows; the console reads them and changes
-- them only through stored routines. Codes take the database's collation (utf8mb4_unicode_ci: case
-- does not matter and trailing blanks are ignored), so '0002 ' finds '0002' and a lottery code sent
-- in upper case finds a line stored in lower case. Money is DECIMAL(14,2), percentages DECIMAL(6,2),
-- prize factors DECIMAL(14,4).
--
-- For whoever writes the terminals:
--   * (cod_agencia, nro_ticket) is unique for all time, not per day: a terminal must never start its
--     numbers again. A repeated number is refused by the key. Prizes, ticket details and the sales
--     reports join prizes to tickets by agency and ticket number only and group by nro_ticket over
--     ranges of days; the key is what makes those joins exact.
--   * A line is written with nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto and
--     anulado only. id_ren and the classification columns (tipo, familia, cifras, valida) are filled
--     by the server (the sequence and the triggers of db/routines/prizes/lineas.sql); a writer need
--     not and should not send them.
--   * equipo / tipo_equipo of a ticket name the selling device: 'Taquilla' a registered computer
--     (seriales_age.codigo), 'Maquinita' a device of seriales_maq (serial), 'Celular' or 'Tablet' a
--     mobile device of seriales_app (imei).

-- One line id across ren_tickets and historico_ren_tickets: both draw it from this sequence, and the
-- day close moves a line with its id, so a prize row (premios_agencia.id_ren) keeps naming its line.
CREATE SEQUENCE IF NOT EXISTS ren_tickets_id START WITH 1 INCREMENT BY 1 NOCACHE;

DELIMITER $$
BEGIN NOT ATOMIC
  -- Past every id already stored (0001's tables may hold lines).
  DECLARE v BIGINT UNSIGNED DEFAULT GREATEST(IFNULL((SELECT MAX(id_ren) FROM ren_tickets), 0),
                                             IFNULL((SELECT MAX(id_ren) FROM historico_ren_tickets), 0));
  IF v > 0 THEN
    EXECUTE IMMEDIATE CONCAT('SELECT SETVAL(ren_tickets_id, ', v, ')');
  END IF;
END$$
DELIMITER ;

CREATE TABLE IF NOT EXISTS tickets (
  cod_agencia VARCHAR(10)   NOT NULL,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  fecha       DATE          NOT NULL,
  hora        TIME          NOT NULL DEFAULT '00:00:00',
  cliente     VARCHAR(100)  NOT NULL DEFAULT '',
  usuario     VARCHAR(30)   NOT NULL DEFAULT '',
  monto_total DECIMAL(14,2) NOT NULL DEFAULT 0,
  anulado     CHAR(1)       NOT NULL DEFAULT 'N',        -- 'N' valid, 'S' annulled, 'X' annulment in process
  equipo      VARCHAR(40)   NOT NULL DEFAULT '',          -- the selling device's identifier
  tipo_equipo VARCHAR(10)   NOT NULL DEFAULT 'Taquilla',  -- its kind, see above
  PRIMARY KEY (cod_agencia, nro_ticket),
  KEY tickets_agencia_dia (cod_agencia, fecha, hora),
  KEY tickets_dia_hora (fecha, hora),
  CONSTRAINT tickets_anulado CHECK (anulado IN ('N', 'S', 'X')),
  CONSTRAINT tickets_tipo_equipo CHECK (tipo_equipo IN ('Taquilla', 'Maquinita', 'Celular', 'Tablet'))
) ENGINE=InnoDB;

-- The lines. Added to what the terminals write:
--   id_ren   the line's id (sequence ren_tickets_id), kept when the close moves the line;
--   tipo     the play: 1 triple, 2 terminal, 3 punta, 4 arriba y abajo, 6 combinado 3, 7 combinado 4,
--            8 cuatro cifras, 9 un animal, 10 animal of a pair, 11 pair, 13 pleta T, 14 pleta C,
--            15 mega, 90 boleto; NULL when the line is invalid;
--   familia  'ter' (commission valor_por_ter, counted in brutas_ter) or 'tri';
--   cifras   the digit count (1..4) for the 2cf/3cf/4cf figures, NULL where none applies;
--   valida   1 when the line can win; an invalid line still counts in sales.
-- They are set by the triggers of both tables from clase_linea(cod_loteria, numero, signo)
-- (db/routines/prizes/lineas.sql) whenever a line is written or its lottery, number or sign change,
-- so that settlement, close, monitor and analyses read columns and never call a function per line.
ALTER TABLE ren_tickets
  MODIFY id_ren BIGINT UNSIGNED NOT NULL DEFAULT (NEXT VALUE FOR ren_tickets_id),
  ADD COLUMN IF NOT EXISTS tipo    SMALLINT NULL,
  ADD COLUMN IF NOT EXISTS familia CHAR(3)  NOT NULL DEFAULT 'tri',
  ADD COLUMN IF NOT EXISTS cifras  TINYINT  NULL,
  ADD COLUMN IF NOT EXISTS valida  TINYINT  NOT NULL DEFAULT 0,
  DROP INDEX IF EXISTS ren_tickets_ticket,
  ADD INDEX IF NOT EXISTS ren_tickets_de_ticket (cod_agencia, nro_ticket),
  ADD INDEX IF NOT EXISTS ren_tickets_loteria (cod_loteria, fecha, anulado, valida);

-- The history is clustered by (fecha, cod_loteria): one day's lines of one lottery are one
-- contiguous range, which the settlement of a draw and the close read.
ALTER TABLE historico_ren_tickets
  MODIFY id_ren BIGINT UNSIGNED NOT NULL DEFAULT (NEXT VALUE FOR ren_tickets_id),
  ADD COLUMN IF NOT EXISTS tipo    SMALLINT NULL,
  ADD COLUMN IF NOT EXISTS familia CHAR(3)  NOT NULL DEFAULT 'tri',
  ADD COLUMN IF NOT EXISTS cifras  TINYINT  NULL,
  ADD COLUMN IF NOT EXISTS valida  TINYINT  NOT NULL DEFAULT 0,
  DROP INDEX IF EXISTS historico_ren_tickets_ticket,
  DROP INDEX IF EXISTS historico_ren_tickets_fecha,
  ADD INDEX IF NOT EXISTS historico_ren_tickets_de_ticket (cod_agencia, nro_ticket);

DELIMITER $$
BEGIN NOT ATOMIC
  IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS
                  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'historico_ren_tickets'
                    AND INDEX_NAME = 'PRIMARY' AND COLUMN_NAME = 'fecha') THEN
    ALTER TABLE historico_ren_tickets
      DROP PRIMARY KEY,
      ADD PRIMARY KEY (fecha, cod_loteria, id_ren),
      ADD UNIQUE KEY historico_ren_tickets_id (id_ren);
  END IF;
END$$
DELIMITER ;

-- Prizes: at most one row per line (id_ren unique). estado 'N' unpaid, 'C' paid (final);
-- factor and tipo are those the line was settled with; codigo_ban the agency's owner.
CREATE TABLE IF NOT EXISTS premios_agencia (
  id_premio   BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_ren      BIGINT UNSIGNED NOT NULL,
  fecha       DATE          NOT NULL,
  codigo_age  VARCHAR(10)   NOT NULL,
  codigo_ban  VARCHAR(10)   NOT NULL,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  cod_loteria VARCHAR(40)   NOT NULL,
  numero      VARCHAR(20)   NOT NULL,
  signo       VARCHAR(20)   NOT NULL DEFAULT '',
  cliente     VARCHAR(100)  NOT NULL DEFAULT '',
  monto       DECIMAL(14,2) NOT NULL DEFAULT 0,
  valor_pre   DECIMAL(14,2) NOT NULL DEFAULT 0,
  estado      CHAR(1)       NOT NULL DEFAULT 'N',
  fecha_pago  DATE          NULL,
  factor      DECIMAL(14,4) NOT NULL DEFAULT 0,
  tipo        SMALLINT      NOT NULL,
  UNIQUE KEY premios_agencia_linea (id_ren),
  KEY premios_agencia_sorteo (fecha, cod_loteria, codigo_age),
  KEY premios_agencia_ticket (codigo_age, nro_ticket),
  KEY premios_agencia_estado (codigo_age, fecha, estado),
  CONSTRAINT premios_agencia_estado CHECK (estado IN ('N', 'C'))
) ENGINE=InnoDB;

-- The result of each draw: numero in its stored form (a two-animal draw: four digits, "90" for the
-- zero animal), signo trimmed; when it was last loaded and how many times.
CREATE TABLE IF NOT EXISTS historico_banca (
  cod_loteria VARCHAR(40)  NOT NULL,
  fecha       DATE         NOT NULL,
  numero      VARCHAR(20)  NOT NULL DEFAULT '',
  signo       VARCHAR(100) NOT NULL DEFAULT '',
  fecha_pre   DATE         NULL,
  hora_pre    TIME         NULL,
  veces       INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_loteria, fecha),
  KEY historico_banca_fecha (fecha)
) ENGINE=InnoDB;

-- Pre-selected draws; id_sorteo is given by the server.
CREATE TABLE IF NOT EXISTS premiar (
  id_sorteo   BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fecha       DATE         NOT NULL,
  cod_loteria VARCHAR(40)  NOT NULL,
  numero      VARCHAR(20)  NOT NULL DEFAULT '',
  usu_sor     VARCHAR(30)  NOT NULL DEFAULT '',
  clave       VARCHAR(64)  NOT NULL DEFAULT '',
  estado      CHAR(1)      NOT NULL DEFAULT '',
  hora_sel    DATETIME     NULL,
  hora_sor    DATETIME     NULL,
  KEY premiar_sorteo (fecha, cod_loteria)
) ENGINE=InnoDB;

-- Sales history per (date, agency, lottery), built by the day close. Added to the reports' columns:
-- the rates used (pct_tri = valor_por, pct_ter = valor_por_ter, pct_gan = valor_gan), the prizes of
-- ter-family lines, and sales (b2..b4) and prizes (p2..p4) by digit count.
CREATE TABLE IF NOT EXISTS historico_ganancias (
  fecha       DATE          NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  cod_banca   VARCHAR(10)   NOT NULL,
  cod_loteria VARCHAR(40)   NOT NULL,
  brutas      DECIMAL(14,2) NOT NULL DEFAULT 0,
  brutas_ter  DECIMAL(14,2) NOT NULL DEFAULT 0,
  netas       DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios     DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad    DECIMAL(14,2) NOT NULL DEFAULT 0,
  pct_tri     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  pct_ter     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  pct_gan     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  premios_ter DECIMAL(14,2) NOT NULL DEFAULT 0,
  b2 DECIMAL(14,2) NOT NULL DEFAULT 0, b3 DECIMAL(14,2) NOT NULL DEFAULT 0, b4 DECIMAL(14,2) NOT NULL DEFAULT 0,
  p2 DECIMAL(14,2) NOT NULL DEFAULT 0, p3 DECIMAL(14,2) NOT NULL DEFAULT 0, p4 DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (fecha, cod_agencia, cod_loteria),
  KEY historico_ganancias_banca (cod_banca, fecha),
  KEY historico_ganancias_agencia (cod_agencia, fecha)
) ENGINE=InnoDB;

-- The same per (date, sub-bank, lottery); cod_padre '' under the head bank, niv_ban its level,
-- modo the premia mode ('0'..'3') the row was built with. The head bank has no row.
CREATE TABLE IF NOT EXISTS historico_ganancias_rec (
  fecha       DATE          NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  cod_padre   VARCHAR(10)   NOT NULL DEFAULT '',
  niv_ban     INT UNSIGNED  NOT NULL DEFAULT 1,
  cod_loteria VARCHAR(40)   NOT NULL,
  brutas      DECIMAL(14,2) NOT NULL DEFAULT 0,
  brutas_ter  DECIMAL(14,2) NOT NULL DEFAULT 0,
  netas       DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios     DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad    DECIMAL(14,2) NOT NULL DEFAULT 0,
  pct_tri     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  pct_ter     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  pct_gan     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  premios_ter DECIMAL(14,2) NOT NULL DEFAULT 0,
  b2 DECIMAL(14,2) NOT NULL DEFAULT 0, b3 DECIMAL(14,2) NOT NULL DEFAULT 0, b4 DECIMAL(14,2) NOT NULL DEFAULT 0,
  p2 DECIMAL(14,2) NOT NULL DEFAULT 0, p3 DECIMAL(14,2) NOT NULL DEFAULT 0, p4 DECIMAL(14,2) NOT NULL DEFAULT 0,
  modo        CHAR(1)       NOT NULL DEFAULT '2',
  PRIMARY KEY (fecha, cod_agencia, cod_loteria),
  KEY historico_ganancias_rec_padre (cod_padre, fecha),
  KEY historico_ganancias_rec_banca (cod_agencia, fecha)
) ENGINE=InnoDB;

-- Named time windows of the sales reports.
CREATE TABLE IF NOT EXISTS b_mlista (
  nombre VARCHAR(40) NOT NULL PRIMARY KEY,
  h1     TIME        NOT NULL,
  h2     TIME        NOT NULL
) ENGINE=InnoDB;

-- The sub-bank tree as it stood when day fecha was closed; later rebuilds of that day use it.
CREATE TABLE IF NOT EXISTS arbol_dia (
  fecha       DATE         NOT NULL,
  codigo_ban  VARCHAR(10)  NOT NULL,
  codigo_pad  VARCHAR(10)  NOT NULL DEFAULT '',
  nivel       INT UNSIGNED NOT NULL DEFAULT 1,
  modo_premia CHAR(1)      NOT NULL DEFAULT '2',
  PRIMARY KEY (fecha, codigo_ban),
  KEY arbol_dia_padre (fecha, codigo_pad)
) ENGINE=InnoDB;

-- The days closed, when and how many times the close ran for each.
CREATE TABLE IF NOT EXISTS cierre_dia (
  fecha   DATE         NOT NULL PRIMARY KEY,
  cerrado DATETIME     NOT NULL,
  veces   INT UNSIGNED NOT NULL DEFAULT 1
) ENGINE=InnoDB;

-- Lock rows, taken with SELECT ... FOR UPDATE in this order: 'cierre:<date>', 'prem:<lottery>:<date>',
-- 'acc:<code>' (ascending code). A writer inserts its row (INSERT IGNORE) before locking it.
CREATE TABLE IF NOT EXISTS bloqueos (
  clave VARCHAR(80) NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

-- The devices of each agency, one row per device, written by the terminals at each connection.
CREATE TABLE IF NOT EXISTS age_conexiones (
  cod_agencia VARCHAR(10)  NOT NULL,
  ide         VARCHAR(40)  NOT NULL,                 -- the device's identifier
  usuario     VARCHAR(30)  NOT NULL DEFAULT '',
  version     VARCHAR(40)  NOT NULL DEFAULT '',      -- the terminal program's version
  ultima      DATETIME     NOT NULL,                 -- last connection
  PRIMARY KEY (cod_agencia, ide),
  KEY age_conexiones_ultima (ultima)
) ENGINE=InnoDB;

-- Settings: the days back a result may still be loaded, the hour of the day close and the minutes
-- after which an agency without a connection counts as off line.
INSERT IGNORE INTO cfg_banca (clave, valor) VALUES
  ('premia_dias', '31'), ('hora_cierre', '00:05'), ('online_minutos', '5');
