-- The accounts of agencies and sub-banks: the day rows the server keeps (one per code and day), the
-- movements they are computed from, and the charge concepts the various charges are booked under.
-- Only the server's routines write these tables (db/routines/accounts/); the day rows have one writer,
-- acc_recalc. Value checks are chains of comparisons (see 0030).

-- Agency day rows. cod_banca is the owner: on a closed day the owner of the day's snapshot.
CREATE TABLE IF NOT EXISTS historico_pendiente (
  fecha       DATE          NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  cod_banca   VARCHAR(10)   NOT NULL DEFAULT '',
  vb          DECIMAL(14,2) NOT NULL DEFAULT 0,
  vn          DECIMAL(14,2) NOT NULL DEFAULT 0,
  por         DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios     DECIMAL(14,2) NOT NULL DEFAULT 0,
  util_dia    DECIMAL(14,2) NOT NULL DEFAULT 0,
  cargos      DECIMAL(14,2) NOT NULL DEFAULT 0,
  prestamos   DECIMAL(14,2) NOT NULL DEFAULT 0,
  ajustes     DECIMAL(14,2) NOT NULL DEFAULT 0,
  varios      DECIMAL(14,2) NOT NULL DEFAULT 0,
  pagos       DECIMAL(14,2) NOT NULL DEFAULT 0,
  pendiente   DECIMAL(14,2) NOT NULL DEFAULT 0,
  saldo       DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_agencia, fecha),
  KEY historico_pendiente_fecha (fecha, cod_banca),
  KEY historico_pendiente_banca (cod_banca, fecha)
) ENGINE=InnoDB;

-- Sub-bank day rows. cod_padre is the parent, '' under the head bank.
CREATE TABLE IF NOT EXISTS historico_pendiente_rec (
  fecha       DATE          NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  cod_padre   VARCHAR(10)   NOT NULL DEFAULT '',
  vb          DECIMAL(14,2) NOT NULL DEFAULT 0,
  vn          DECIMAL(14,2) NOT NULL DEFAULT 0,
  por         DECIMAL(14,2) NOT NULL DEFAULT 0,
  premios     DECIMAL(14,2) NOT NULL DEFAULT 0,
  util_dia    DECIMAL(14,2) NOT NULL DEFAULT 0,
  cargos      DECIMAL(14,2) NOT NULL DEFAULT 0,
  prestamos   DECIMAL(14,2) NOT NULL DEFAULT 0,
  ajustes     DECIMAL(14,2) NOT NULL DEFAULT 0,
  pagos       DECIMAL(14,2) NOT NULL DEFAULT 0,
  pendiente   DECIMAL(14,2) NOT NULL DEFAULT 0,
  saldo       DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_agencia, fecha),
  KEY historico_pendiente_rec_padre (fecha, cod_padre)
) ENGINE=InnoDB;

-- The days whose rows were opened (every code gets its row of the day once).
CREATE TABLE IF NOT EXISTS acc_dias_abiertos (
  fecha   DATE     NOT NULL PRIMARY KEY,
  abierto DATETIME NOT NULL
) ENGINE=InnoDB;

-- Payments received (+) and sends (-) of agencies and of sub-banks. fecha is the business day,
-- fecha_car the moment of entry, banca the bank whose console entered it.
CREATE TABLE IF NOT EXISTS pagos_envios (
  id            BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_agencia   VARCHAR(10)   NOT NULL,
  fecha         DATE          NOT NULL,
  fecha_car     DATETIME      NOT NULL,
  banca         VARCHAR(10)   NOT NULL,
  usuario       VARCHAR(30)   NOT NULL DEFAULT '',
  monto         DECIMAL(14,2) NOT NULL,
  desc_pago     VARCHAR(200)  NOT NULL DEFAULT '',
  tipo          CHAR(1)       NOT NULL DEFAULT '0',
  cuenta        BIGINT UNSIGNED NOT NULL DEFAULT 0,
  nro_documento VARCHAR(60)   NOT NULL DEFAULT '',
  KEY pagos_envios_agencia (cod_agencia, fecha),
  KEY pagos_envios_fecha (fecha, banca),
  KEY pagos_envios_banca (banca, id),
  CONSTRAINT pagos_envios_tipo CHECK (tipo >= '0' AND tipo <= '3')
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS pagos_envios_rec (
  id            BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_agencia   VARCHAR(10)   NOT NULL,
  fecha         DATE          NOT NULL,
  fecha_car     DATETIME      NOT NULL,
  banca         VARCHAR(10)   NOT NULL,
  usuario       VARCHAR(30)   NOT NULL DEFAULT '',
  monto         DECIMAL(14,2) NOT NULL,
  desc_pago     VARCHAR(200)  NOT NULL DEFAULT '',
  tipo          CHAR(1)       NOT NULL DEFAULT '0',
  cuenta        BIGINT UNSIGNED NOT NULL DEFAULT 0,
  nro_documento VARCHAR(60)   NOT NULL DEFAULT '',
  KEY pagos_envios_rec_codigo (cod_agencia, fecha),
  KEY pagos_envios_rec_fecha (fecha, banca),
  KEY pagos_envios_rec_banca (banca, id),
  CONSTRAINT pagos_envios_rec_tipo CHECK (tipo >= '0' AND tipo <= '3')
) ENGINE=InnoDB;

-- Various charges (+ debt, - credit) under a concept of cargos_concepto.
CREATE TABLE IF NOT EXISTS cargos_varios (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_agencia VARCHAR(10)   NOT NULL,
  fecha       DATE          NOT NULL,
  fecha_car   DATETIME      NOT NULL,
  banca       VARCHAR(10)   NOT NULL,
  usuario     VARCHAR(30)   NOT NULL DEFAULT '',
  tipo_car    INT UNSIGNED  NOT NULL,
  monto       DECIMAL(14,2) NOT NULL,
  desc_pago   VARCHAR(200)  NOT NULL DEFAULT '',
  KEY cargos_varios_agencia (cod_agencia, fecha),
  KEY cargos_varios_fecha (fecha, banca),
  KEY cargos_varios_banca (banca, id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS cargos_varios_rec (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_agencia VARCHAR(10)   NOT NULL,
  fecha       DATE          NOT NULL,
  fecha_car   DATETIME      NOT NULL,
  banca       VARCHAR(10)   NOT NULL,
  usuario     VARCHAR(30)   NOT NULL DEFAULT '',
  tipo_car    INT UNSIGNED  NOT NULL,
  monto       DECIMAL(14,2) NOT NULL,
  desc_pago   VARCHAR(200)  NOT NULL DEFAULT '',
  KEY cargos_varios_rec_codigo (cod_agencia, fecha),
  KEY cargos_varios_rec_fecha (fecha, banca),
  KEY cargos_varios_rec_banca (banca, id)
) ENGINE=InnoDB;

-- Fixed charges of agencies and their postings; loans and their collections. Their writers come with
-- the loan and fixed-charge routines; the day rows already read them.
CREATE TABLE IF NOT EXISTS desc_cargos_fijos (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_agencia VARCHAR(10)   NOT NULL,
  descripcion VARCHAR(200)  NOT NULL DEFAULT '',
  monto       DECIMAL(14,2) NOT NULL,
  mask        TINYINT UNSIGNED NOT NULL,
  estado      CHAR(1)       NOT NULL DEFAULT 'A',
  fecha       DATE          NOT NULL,
  KEY desc_cargos_fijos_agencia (cod_agencia),
  CONSTRAINT desc_cargos_fijos_mask CHECK (mask >= 1 AND mask <= 127),
  CONSTRAINT desc_cargos_fijos_estado CHECK (estado = 'A' OR estado = 'D')
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS cargos_fijos_apl (
  id_cargo    BIGINT UNSIGNED NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  fecha       DATE          NOT NULL,
  monto       DECIMAL(14,2) NOT NULL,
  PRIMARY KEY (id_cargo, fecha),
  KEY cargos_fijos_apl_agencia (cod_agencia, fecha)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS prestamos (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tipo        CHAR(1)       NOT NULL,
  cod         VARCHAR(10)   NOT NULL,
  descripcion VARCHAR(200)  NOT NULL DEFAULT '',
  monto       DECIMAL(14,2) NOT NULL,
  abono       DECIMAL(14,2) NOT NULL,
  mask        TINYINT UNSIGNED NOT NULL,
  fecha       DATE          NOT NULL,
  receptor    VARCHAR(10)   NOT NULL DEFAULT '',
  cod_ban_aut VARCHAR(10)   NOT NULL DEFAULT '',
  usuario     VARCHAR(30)   NOT NULL DEFAULT '',
  KEY prestamos_cod (tipo, cod),
  CONSTRAINT prestamos_tipo CHECK (tipo = 'A' OR tipo = 'R'),
  CONSTRAINT prestamos_mask CHECK (mask >= 1 AND mask <= 127)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS prestamos_cobros (
  id_prestamo BIGINT UNSIGNED NOT NULL,
  fecha       DATE          NOT NULL,
  monto       DECIMAL(14,2) NOT NULL,
  PRIMARY KEY (id_prestamo, fecha),
  KEY prestamos_cobros_fecha (fecha)
) ENGINE=InnoDB;

-- Charge concepts (es_sist 0) and other systems (es_sist 1..3) with their import layout.
CREATE TABLE IF NOT EXISTS cargos_concepto (
  id         INT UNSIGNED  NOT NULL PRIMARY KEY,
  nombre     VARCHAR(100)  NOT NULL DEFAULT '',
  cod_banca  VARCHAR(10)   NOT NULL DEFAULT '0001',
  es_sist    TINYINT UNSIGNED NOT NULL DEFAULT 0,
  disponible TINYINT UNSIGNED NOT NULL DEFAULT 0,
  niveles    TINYINT UNSIGNED NOT NULL DEFAULT 0,
  linea_ini  INT UNSIGNED  NOT NULL DEFAULT 1,
  ruta_def   VARCHAR(255)  NOT NULL DEFAULT '',
  c1  INT NOT NULL DEFAULT 0,
  c2  TINYINT UNSIGNED NOT NULL DEFAULT 0, c3 TINYINT UNSIGNED NOT NULL DEFAULT 0,
  c4  TINYINT UNSIGNED NOT NULL DEFAULT 0, c5 TINYINT UNSIGNED NOT NULL DEFAULT 0,
  c6  TINYINT UNSIGNED NOT NULL DEFAULT 0, c7 TINYINT UNSIGNED NOT NULL DEFAULT 0,
  c8  TINYINT UNSIGNED NOT NULL DEFAULT 0, c9 TINYINT UNSIGNED NOT NULL DEFAULT 0,
  c10 TINYINT UNSIGNED NOT NULL DEFAULT 0,
  lc1 VARCHAR(60) NOT NULL DEFAULT '', lc2 VARCHAR(60) NOT NULL DEFAULT '', lc3 VARCHAR(60) NOT NULL DEFAULT '',
  lc4 VARCHAR(60) NOT NULL DEFAULT '', lc5 VARCHAR(60) NOT NULL DEFAULT '', lc6 VARCHAR(60) NOT NULL DEFAULT '',
  lc7 VARCHAR(60) NOT NULL DEFAULT '', lc8 VARCHAR(60) NOT NULL DEFAULT '', lc9 VARCHAR(60) NOT NULL DEFAULT '',
  lc10 VARCHAR(60) NOT NULL DEFAULT '',
  cargo_data TEXT NULL,
  KEY cargos_concepto_banca (cod_banca),
  CONSTRAINT cargos_concepto_es_sist CHECK (es_sist <= 3),
  CONSTRAINT cargos_concepto_disponible CHECK (disponible <= 1),
  CONSTRAINT cargos_concepto_niveles CHECK (niveles <= 2)
) ENGINE=InnoDB;

-- A database closed before the accounts existed: the day rows of every closed day, from the history
-- alone (no movement existed then), the balance carried day by day. Later changes go through
-- acc_recalc; this builds exactly what it would (tests/db/test_pendientes.cpp compares them).
INSERT IGNORE INTO historico_pendiente (fecha, cod_agencia, cod_banca, vb, vn, por, premios, util_dia,
                                        pendiente, saldo)
SELECT x.fecha, x.codigo_age, x.codigo_ban, x.vb, x.vn, x.vb - x.vn, x.pr, x.u,
       SUM(x.u) OVER (PARTITION BY x.codigo_age ORDER BY x.fecha) - x.u,
       SUM(x.u) OVER (PARTITION BY x.codigo_age ORDER BY x.fecha)
  FROM (SELECT s.fecha, s.codigo_age, s.codigo_ban, IFNULL(SUM(g.brutas), 0) AS vb, IFNULL(SUM(g.netas), 0) AS vn,
               IFNULL(SUM(g.premios), 0) AS pr, IFNULL(SUM(g.utilidad), 0) AS u
          FROM cierre_dia c
          JOIN arbol_dia_agencias s ON s.fecha = c.fecha
          LEFT JOIN historico_ganancias g ON g.fecha = s.fecha AND g.cod_agencia = s.codigo_age
         GROUP BY s.fecha, s.codigo_age, s.codigo_ban) x;

INSERT IGNORE INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre, vb, vn, por, premios, util_dia,
                                            pendiente, saldo)
SELECT x.fecha, x.codigo_ban, x.codigo_pad, x.vb, x.vn, x.vb - x.vn, x.pr, x.u,
       SUM(x.u) OVER (PARTITION BY x.codigo_ban ORDER BY x.fecha) - x.u,
       SUM(x.u) OVER (PARTITION BY x.codigo_ban ORDER BY x.fecha)
  FROM (SELECT s.fecha, s.codigo_ban, s.codigo_pad, IFNULL(SUM(g.brutas), 0) AS vb, IFNULL(SUM(g.netas), 0) AS vn,
               IFNULL(SUM(g.premios), 0) AS pr, IFNULL(SUM(g.utilidad), 0) AS u
          FROM cierre_dia c
          JOIN arbol_dia s ON s.fecha = c.fecha
          LEFT JOIN historico_ganancias_rec g ON g.fecha = s.fecha AND g.cod_agencia = s.codigo_ban
         GROUP BY s.fecha, s.codigo_ban, s.codigo_pad) x;

INSERT IGNORE INTO acc_dias_abiertos (fecha, abierto) SELECT fecha, NOW() FROM cierre_dia;
