-- Other systems: other providers' lottery systems (cargos_concepto rows with es_sist > 0) whose daily
-- results come in one line per agency or sub-bank. The parameters per code, the imported and rolled-up
-- result rows, the lines that named no known code, and the closings that post the bank's share into the
-- accounts. Only the server's routines write these tables (db/routines/othersys/).

-- Parameters of an agency (porcentaje_sistemas_age) or a sub-bank (porcentaje_sistemas_rec) for one
-- system: its alternate code in the system's files, the formulas and the percentages. cod_2 is unique per
-- system across both tables; the writers enforce it across the two, the keys within each.
CREATE TABLE IF NOT EXISTS porcentaje_sistemas_age (
  ide_sistema INT UNSIGNED  NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  cod_2       VARCHAR(30)   NOT NULL,
  cventas     VARCHAR(200)  NOT NULL DEFAULT '',
  valor_por   DECIMAL(6,2)  NOT NULL DEFAULT 0,
  ccomision   VARCHAR(200)  NOT NULL DEFAULT '',
  cpremios    VARCHAR(200)  NOT NULL DEFAULT '',
  dia_queda   TINYINT UNSIGNED NOT NULL DEFAULT 0,
  valor_que   DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_gan   DECIMAL(6,2)  NOT NULL DEFAULT 0,
  cqueda      VARCHAR(200)  NOT NULL DEFAULT '',
  cutilidad   VARCHAR(200)  NOT NULL DEFAULT '',
  PRIMARY KEY (ide_sistema, cod_agencia),
  UNIQUE KEY porcentaje_sistemas_age_cod2 (ide_sistema, cod_2),
  KEY porcentaje_sistemas_age_agencia (cod_agencia),
  CONSTRAINT porcentaje_sistemas_age_dia CHECK (dia_queda <= 8),
  CONSTRAINT porcentaje_sistemas_age_por CHECK (valor_por >= 0 AND valor_por <= 100 AND valor_que >= 0
                                                AND valor_que <= 100 AND valor_gan >= 0 AND valor_gan <= 100)
) ENGINE=InnoDB;

-- The same for sub-banks, cod_agencia holding the sub-bank's code.
CREATE TABLE IF NOT EXISTS porcentaje_sistemas_rec LIKE porcentaje_sistemas_age;

-- Result rows of an agency per (system, day): what its line gave through its formulas. utilidad_total is
-- the bank's gain ("G.Banca"), queda the retained amount, error_formula 1 when a formula divided by 0
-- or met a value that does not read, id_cargo the various charge the closing posted for it.
CREATE TABLE IF NOT EXISTS historico_sistemas_age (
  id_sistema     INT UNSIGNED  NOT NULL,
  fecha          DATE          NOT NULL,
  cod_agencia    VARCHAR(10)   NOT NULL,
  cod_banca      VARCHAR(10)   NOT NULL DEFAULT '',
  cod_2          VARCHAR(30)   NOT NULL DEFAULT '',
  ventas         DECIMAL(14,2) NOT NULL DEFAULT 0,
  comision       DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios        DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad       DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad_total DECIMAL(14,2) NOT NULL DEFAULT 0,
  queda          DECIMAL(14,2) NOT NULL DEFAULT 0,
  error_formula  TINYINT UNSIGNED NOT NULL DEFAULT 0,
  origen         CHAR(1)       NOT NULL DEFAULT 'I',
  id_cargo       BIGINT UNSIGNED NULL,
  PRIMARY KEY (id_sistema, fecha, cod_agencia),
  KEY historico_sistemas_age_banca (fecha, id_sistema, cod_banca),
  KEY historico_sistemas_age_codigo (cod_agencia, fecha),
  KEY historico_sistemas_age_cod2 (id_sistema, fecha, cod_2),
  CONSTRAINT historico_sistemas_age_origen CHECK (origen = 'I')
) ENGINE=InnoDB;

-- Result rows of a sub-bank: imported from its own line ('I') or rolled up at the closing from the rows
-- below it ('R'). cod_padre is its parent, '' under the head bank; niv_ban its level (1 below the head
-- bank).
CREATE TABLE IF NOT EXISTS historico_sistemas_rec (
  id_sistema     INT UNSIGNED  NOT NULL,
  fecha          DATE          NOT NULL,
  cod_agencia    VARCHAR(10)   NOT NULL,
  cod_padre      VARCHAR(10)   NOT NULL DEFAULT '',
  niv_ban        TINYINT UNSIGNED NOT NULL DEFAULT 1,
  cod_2          VARCHAR(30)   NOT NULL DEFAULT '',
  ventas         DECIMAL(14,2) NOT NULL DEFAULT 0,
  comision       DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios        DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad       DECIMAL(14,2) NOT NULL DEFAULT 0,
  utilidad_total DECIMAL(14,2) NOT NULL DEFAULT 0,
  queda          DECIMAL(14,2) NOT NULL DEFAULT 0,
  error_formula  TINYINT UNSIGNED NOT NULL DEFAULT 0,
  origen         CHAR(1)       NOT NULL DEFAULT 'I',
  id_cargo       BIGINT UNSIGNED NULL,
  PRIMARY KEY (id_sistema, fecha, cod_agencia),
  KEY historico_sistemas_rec_nivel (fecha, id_sistema, niv_ban),
  KEY historico_sistemas_rec_padre (fecha, id_sistema, cod_padre),
  KEY historico_sistemas_rec_primero (fecha, cod_padre),
  KEY historico_sistemas_rec_codigo (cod_agencia, fecha),
  KEY historico_sistemas_rec_cod2 (id_sistema, fecha, cod_2),
  CONSTRAINT historico_sistemas_rec_origen CHECK (origen = 'I' OR origen = 'R')
) ENGINE=InnoDB;

-- Lines whose cod_2 no code of the system carries, or whose code lies outside the importing bank's
-- sub-tree: kept for review as sent, counted nowhere. A later import of the same line replaces it.
CREATE TABLE IF NOT EXISTS sistemas_sin_codigo (
  id_sistema INT UNSIGNED  NOT NULL,
  fecha      DATE          NOT NULL,
  cod_2      VARCHAR(30)   NOT NULL,
  banca      VARCHAR(10)   NOT NULL,
  usuario    VARCHAR(30)   NOT NULL DEFAULT '',
  motivo     VARCHAR(60)   NOT NULL,
  valores    VARCHAR(1000) NOT NULL DEFAULT '',
  fecha_car  DATETIME      NOT NULL,
  PRIMARY KEY (id_sistema, fecha, cod_2),
  KEY sistemas_sin_codigo_fecha (fecha, banca)
) ENGINE=InnoDB;

-- One closing per system and day: the bank whose console closed it last, when, who, and the summary
-- the import sent.
CREATE TABLE IF NOT EXISTS cierres_sistemas (
  ide_sistema INT UNSIGNED NOT NULL,
  fecha       DATE         NOT NULL,
  banca       VARCHAR(10)  NOT NULL,
  fecha_eje   DATETIME     NOT NULL,
  quien       VARCHAR(30)  NOT NULL DEFAULT '',
  resumen     TEXT         NULL,
  PRIMARY KEY (ide_sistema, fecha),
  KEY cierres_sistemas_fecha (fecha)
) ENGINE=InnoDB;

-- The postings of other systems name the result row they came from through its id_cargo; the various
-- charges are found by system and day.
ALTER TABLE cargos_varios ADD KEY IF NOT EXISTS cargos_varios_tipo (tipo_car, fecha);
ALTER TABLE cargos_varios_rec ADD KEY IF NOT EXISTS cargos_varios_rec_tipo (tipo_car, fecha);
