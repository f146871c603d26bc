-- The tables of the console's database as they stood before numbered migrations began (the first
-- schema a bank may run): the upgrade test loads this, adds rows and applies today's load.
-- Core tables: program version and currency mode, server settings.
-- Conventions for every schema file: CREATE TABLE IF NOT EXISTS, seed rows with INSERT IGNORE,
-- so loading a file again into an existing database is harmless.

CREATE TABLE IF NOT EXISTS version (
  id           TINYINT UNSIGNED NOT NULL DEFAULT 1 PRIMARY KEY,
  banca        VARCHAR(20)  NOT NULL,              -- minimum console version, dot-separated numbers
  banca_config VARCHAR(10)  NOT NULL,              -- char 3: currency mode ('1'), char 4: decimal mode, char 5: reserved digit
  moneda       VARCHAR(20)  NOT NULL,              -- currency text shown in reports
  max_rec      INT          NOT NULL DEFAULT 5,    -- deepest level of the sub-bank tree
  CONSTRAINT version_one_row CHECK (id = 1)
) ENGINE=InnoDB;

INSERT IGNORE INTO version (id, banca, banca_config, moneda, max_rec) VALUES (1, '1.0.0', '00100', 'Bs', 5);

-- Settings of the server's routines (clave/valor).
CREATE TABLE IF NOT EXISTS cfg_banca (
  clave VARCHAR(64)  NOT NULL PRIMARY KEY,
  valor VARCHAR(255) NOT NULL
) ENGINE=InnoDB;

-- Console installations known to the configuration service. A machine is identified by the
-- digest of its volume serial and hardware text (identidad) and its installation token
-- (security.dat). The token is the installation token (BDID) every writing routine checks.
CREATE TABLE IF NOT EXISTS instalaciones (
  token         VARCHAR(64)  NOT NULL PRIMARY KEY,     -- installation token (BDID)
  identidad     CHAR(40)     NOT NULL,                 -- SHA-1 hex of the machine identity
  codigo_ban    VARCHAR(10)  NOT NULL DEFAULT '',      -- bank code the service hands out; 'rrrr': shared by sub-banks
  estado        CHAR(1)      NOT NULL DEFAULT 'P',     -- 'A' authorised, 'P' pending, 'I' revoked
  confirmacion  VARCHAR(20)  NOT NULL DEFAULT '',      -- code the console shows while not authorised
  nombre_equipo VARCHAR(100) NOT NULL DEFAULT '',
  ip            VARCHAR(45)  NOT NULL DEFAULT '',
  creado        DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  ultimo_acceso DATETIME     NULL,
  KEY instalaciones_identidad (identidad)
) ENGINE=InnoDB;

-- The head bank ('0001') and its sub-banks. codigo_pad is the parent sub-bank; empty (or '0001')
-- on the first level below the head bank. Levels are computed from codigo_pad (b_niv_rec);
-- porcentaje_1_ban keeps the level the editor stored, porcentaje_2_ban the premia mode '0'..'3'.
CREATE TABLE IF NOT EXISTS datos_banca (
  codigo_ban       VARCHAR(10)   NOT NULL PRIMARY KEY,
  id_rec           INT UNSIGNED  NOT NULL AUTO_INCREMENT UNIQUE,   -- internal id of the sub-bank
  nombre_ban       VARCHAR(100)  NOT NULL DEFAULT '',
  direccion_ban    VARCHAR(500)  NOT NULL DEFAULT '',
  telefono_ban     VARCHAR(50)   NOT NULL DEFAULT '',
  codigo_pad       VARCHAR(10)   NOT NULL DEFAULT '',
  estado_ban       CHAR(1)       NOT NULL DEFAULT 'A',             -- 'A' active, anything else inactive
  tipo_ban         VARCHAR(10)   NOT NULL DEFAULT 'B',             -- first sort key of the tree
  max_deuda        DECIMAL(14,2) NOT NULL DEFAULT 0,
  jugada_min       DECIMAL(14,2) NOT NULL DEFAULT 0,
  ticket_min       DECIMAL(14,2) NOT NULL DEFAULT 0,
  porcentaje_1_ban VARCHAR(3)    NOT NULL DEFAULT '1',
  porcentaje_2_ban CHAR(1)       NOT NULL DEFAULT '2',
  encargado_ban    VARCHAR(12)   NOT NULL DEFAULT '',              -- twelve one-character options
  fecha_pre        DATE          NULL,                             -- last closed day of the premiation
  KEY datos_banca_padre (codigo_pad)
) ENGINE=InnoDB;

-- Agencies (points of sale). codigo_ban is the owning sub-bank.
CREATE TABLE IF NOT EXISTS agencias_banca (
  codigo_age    VARCHAR(10)   NOT NULL PRIMARY KEY,
  codigo_ban    VARCHAR(10)   NOT NULL,
  nombre_age    VARCHAR(100)  NOT NULL DEFAULT '',
  direccion_age VARCHAR(500)  NOT NULL DEFAULT '',
  telefono_age  VARCHAR(50)   NOT NULL DEFAULT '',
  estado_age    CHAR(1)       NOT NULL DEFAULT 'A',                -- 'A' active, 'D' deactivated, 'S' suspended
  grupo         VARCHAR(500)  NOT NULL DEFAULT '',                 -- "/g1/g2/"
  zona          VARCHAR(10)   NOT NULL DEFAULT '',
  cobrador_age  VARCHAR(10)   NOT NULL DEFAULT '',
  eliminar_age  CHAR(1)       NOT NULL DEFAULT 'N',
  num_permuta   INT           NOT NULL DEFAULT 0,
  mensaje       VARCHAR(100)  NOT NULL DEFAULT '',
  max_deuda     DECIMAL(14,2) NOT NULL DEFAULT 0,
  max_ven_dia   DECIMAL(14,2) NOT NULL DEFAULT 0,
  dia_con       INT           NOT NULL DEFAULT 0,
  config        VARCHAR(10)   NOT NULL DEFAULT '0000',
  age_data      TEXT          NULL,
  KEY agencias_banca_banca (codigo_ban)
) ENGINE=InnoDB;

-- Console users of the head bank and of the sub-banks. clave_ban holds the salted, iterated digest
-- written by b_clave_hash(), never the password itself.
CREATE TABLE IF NOT EXISTS usuarios_banca (
  codigo_ban  VARCHAR(10)   NOT NULL,
  usuario_ban VARCHAR(30)   NOT NULL,
  nombre_user VARCHAR(100)  NOT NULL DEFAULT '',
  clave_ban   VARCHAR(200)  NOT NULL DEFAULT '',
  estado_user CHAR(1)       NOT NULL DEFAULT 'D',                 -- 'A' active, 'D' deactivated
  nivel_ban   VARCHAR(100)  NOT NULL DEFAULT '',                  -- rights string, '0'/'1' per position
  dia_con     INT           NOT NULL DEFAULT 999,                 -- past days the user may query
  dia_cargo   INT           NOT NULL DEFAULT 999,                 -- past days the user may post charges for
  telefono    VARCHAR(50)   NOT NULL DEFAULT '',
  configura   VARCHAR(10)   NOT NULL DEFAULT '0',                 -- 1: payment mode 0..3, 2: monitoring flag
  dias_cla    INT           NOT NULL DEFAULT 180,
  usu_lote    VARCHAR(1000) NOT NULL DEFAULT '',                  -- monitored lotteries: ids joined by ","
  PRIMARY KEY (codigo_ban, usuario_ban)
) ENGINE=InnoDB;

-- Sub-banks a shared console (installation bank code 'rrrr') may sign in as.
CREATE TABLE IF NOT EXISTS b_receptores (
  id            INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_receptor  VARCHAR(10)  NOT NULL,
  nombre        VARCHAR(100) NOT NULL DEFAULT '',                 -- machine name
  identificador VARCHAR(64)  NOT NULL,                            -- installation token
  UNIQUE KEY b_receptores_uno (identificador, cod_receptor),
  KEY b_receptores_rec (cod_receptor)
) ENGINE=InnoDB;

-- Audit trail: one row per change, written only by aud().
CREATE TABLE IF NOT EXISTS auditoria (
  id        BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fecha     DATE         NOT NULL,
  hora      TIME         NOT NULL,
  iporigen  VARCHAR(60)  NOT NULL DEFAULT '',
  banca     VARCHAR(10)  NOT NULL DEFAULT '',
  usuario   VARCHAR(30)  NOT NULL DEFAULT '',
  operacion TEXT         NOT NULL,
  KEY auditoria_fecha (fecha),
  KEY auditoria_banca (banca, fecha)
) ENGINE=InnoDB;

-- Notices for the consoles of the sub-banks, shown by b_vivo() between fecha1 and fecha2.
-- cod_agencia is the sub-bank code or 'TT' for every sub-bank; tipo 'R' recurrent, '1' once.
CREATE TABLE IF NOT EXISTS b_mensajes (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_agencia VARCHAR(10)  NOT NULL,
  fecha1      DATE         NOT NULL,
  fecha2      DATE         NOT NULL,
  mensaje     VARCHAR(150) NOT NULL DEFAULT '',
  tipo        CHAR(1)      NOT NULL DEFAULT 'R',
  estatus     VARCHAR(10)  NOT NULL DEFAULT '0',                  -- '0' not shown yet, '1' shown
  KEY b_mensajes_banca (cod_agencia, fecha2)
) ENGINE=InnoDB;

-- Which console bank has already seen a notice of type '1' (shown once per bank).
CREATE TABLE IF NOT EXISTS b_mensajes_vistos (
  id_mensaje INT UNSIGNED NOT NULL,
  codigo_ban VARCHAR(10)  NOT NULL,
  visto      DATETIME     NOT NULL,
  PRIMARY KEY (id_mensaje, codigo_ban)
) ENGINE=InnoDB;

-- Ancestors of every sub-bank (the sub-bank itself at dist 0), kept by the triggers of datos_banca so
-- that the sub-tree functions answer with one indexed lookup at any depth. The head bank is never
-- listed as an ancestor: it stands above every sub-bank.
CREATE TABLE IF NOT EXISTS arbol_rec (
  codigo   VARCHAR(10) NOT NULL,
  ancestro VARCHAR(10) NOT NULL,
  dist     SMALLINT    NOT NULL,
  PRIMARY KEY (codigo, ancestro),
  KEY arbol_rec_ancestro (ancestro, codigo)
) ENGINE=InnoDB;
-- The animals of the animal lotteries, read by the console at sign-in to label numbers with names.
-- tipo_sorteo is the lottery's sign: the first character of loterias_banca2.signo_lot, a
-- hexadecimal digit '1'..'9', 'A'..'F' ('F' is the two-animal table, whose rows carry a second
-- name). id_animal is the animal's number as text: '0' is the zero animal, '00' the double zero,
-- '1'..'99' the others. The console places each animal by its number, so row order is free.

CREATE TABLE IF NOT EXISTS animalitos (
  tipo_sorteo CHAR(1)      NOT NULL,
  id_animal   VARCHAR(3)   NOT NULL,
  nom_animal  VARCHAR(40)  NOT NULL,
  nom_animal2 VARCHAR(40)  NOT NULL DEFAULT '',
  PRIMARY KEY (tipo_sorteo, id_animal)
) ENGINE=InnoDB;
-- Lotteries and limits.

-- The lottery catalogue, one row per lottery. codigo_lot is the lottery's code and display name;
-- id its short identifier (lists of lotteries sent to routines and the users' lottery sets use it);
-- signo_lot its kind: 'SI' with a zodiac sign, 'NO' without, 'PE' four digits, otherwise an animal
-- lottery whose first character is the sign of its animal table (animalitos.tipo_sorteo).
-- lote_cfg holds one configuration character per position; position 9 = '1' keeps the zero
-- animal in slot 100 (the lottery plays animal 90 too).
CREATE TABLE IF NOT EXISTS loterias_banca2 (
  codigo_lot VARCHAR(40) NOT NULL,
  id         VARCHAR(5)  NOT NULL,
  signo_lot  VARCHAR(2)  NOT NULL DEFAULT 'NO',
  lote_cfg   VARCHAR(20) NOT NULL DEFAULT '',
  estado_lot CHAR(1)     NOT NULL DEFAULT 'A',   -- 'A' active, 'D' inactive
  PRIMARY KEY (codigo_lot),
  UNIQUE KEY loterias_banca2_id (id)
) ENGINE=InnoDB;
