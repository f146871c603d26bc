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
