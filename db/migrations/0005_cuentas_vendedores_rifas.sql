-- The bank's own bank accounts, the vendors' personal data, the destinations of the PDF reports and
-- the raffles with their tickets.

-- Financial institutions that accounts and vendors name; the lists are ordered by id.
CREATE TABLE IF NOT EXISTS banco (
  id         INT          NOT NULL PRIMARY KEY,
  nombre_ban VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

-- One row per account into which agencies and sub-banks pay. cod_banca: the bank or sub-bank that
-- owns it (the console that created it); only that owner, or a bank above it, changes or deletes it.
CREATE TABLE IF NOT EXISTS banco_cuenta (
  id           INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_ban       INT          NOT NULL,
  cod_banca    VARCHAR(10)  NOT NULL,
  nro_cuenta   VARCHAR(30)  NOT NULL DEFAULT '',
  nombre_cue   VARCHAR(100) NOT NULL DEFAULT '',
  sucursal_ban VARCHAR(100) NOT NULL DEFAULT '',
  telefono     VARCHAR(50)  NOT NULL DEFAULT '',
  contacto     VARCHAR(100) NOT NULL DEFAULT '',
  correo       VARCHAR(100) NOT NULL DEFAULT '',
  KEY banco_cuenta_banco (id_ban),
  KEY banco_cuenta_duenio (cod_banca)
) ENGINE=InnoDB;

-- The identity file of a vendor who sells at an agency, keyed by the identity-card number. banco is
-- a banco.id (NULL: none); horario the position of the "NO"/"SI" choice and usuario a login, both
-- kept by other programs (the console does not edit them). The second-reference columns follow the
-- first's.
CREATE TABLE IF NOT EXISTS datos_vendedores (
  cedula        VARCHAR(20)  NOT NULL PRIMARY KEY,
  nombre        VARCHAR(100) NOT NULL DEFAULT '',
  apellido      VARCHAR(100) NOT NULL DEFAULT '',
  cod_agencia   VARCHAR(10)  NOT NULL,
  direccion     VARCHAR(200) NOT NULL DEFAULT '',
  telefono1     VARCHAR(50)  NOT NULL DEFAULT '',
  direccionp    VARCHAR(200) NOT NULL DEFAULT '',
  telefono2     VARCHAR(50)  NOT NULL DEFAULT '',
  telefono3     VARCHAR(50)  NOT NULL DEFAULT '',
  telefono4     VARCHAR(50)  NOT NULL DEFAULT '',
  banco         INT          NULL,
  cuenta        VARCHAR(30)  NOT NULL DEFAULT '',
  horario       VARCHAR(5)   NOT NULL DEFAULT '0',
  nombre2       VARCHAR(100) NOT NULL DEFAULT '',
  apellido2     VARCHAR(100) NOT NULL DEFAULT '',
  usuario       VARCHAR(30)  NOT NULL DEFAULT '',
  direccionf2   VARCHAR(200) NOT NULL DEFAULT '',
  telefonof2    VARCHAR(50)  NOT NULL DEFAULT '',
  tiempoconoce2 VARCHAR(50)  NOT NULL DEFAULT '',
  tiempoconoce3 VARCHAR(50)  NOT NULL DEFAULT '',
  nombre3       VARCHAR(100) NOT NULL DEFAULT '',
  apellido3     VARCHAR(100) NOT NULL DEFAULT '',
  telefonof3    VARCHAR(50)  NOT NULL DEFAULT '',
  direccionf3   VARCHAR(200) NOT NULL DEFAULT '',
  KEY datos_vendedores_agencia (cod_agencia)
) ENGINE=InnoDB;

-- Where the bank's PDF reports are sent (the sender reads this table), and on every row the one
-- password of those PDFs, kept readable because the sender needs it. An address names one
-- destination.
CREATE TABLE IF NOT EXISTS b_correo (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  propietario VARCHAR(100) NOT NULL DEFAULT '',
  dir_correo  VARCHAR(100) NOT NULL,
  telefono    VARCHAR(50)  NOT NULL DEFAULT '',
  clave       VARCHAR(100) NOT NULL DEFAULT '',
  UNIQUE KEY b_correo_dir (dir_correo)
) ENGINE=InnoDB;

-- Raffles. tipo 'T' triples (numbers 000-999), 'C' terminals (00-99); signo 'S' when every number
-- is also sold with each of the twelve signs; genera: 'N' every ticket of the full set, 'R' a random
-- choice of nro_boletos of them, 'S' the stepped series (every second ticket of the full set).
-- estado 'A' open. valor is the ticket's price, apartar what reserves one.
CREATE TABLE IF NOT EXISTS rifa_desc (
  id          INT UNSIGNED  NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `desc`      VARCHAR(200)  NOT NULL,
  fecha1      DATE          NOT NULL,
  fecha2      DATE          NOT NULL,
  signo       CHAR(1)       NOT NULL DEFAULT 'N',
  nro_boletos INT           NOT NULL,
  valor       DECIMAL(14,2) NOT NULL,
  apartar     DECIMAL(14,2) NOT NULL DEFAULT 0,
  estado      CHAR(1)       NOT NULL DEFAULT 'A',
  tipo        CHAR(1)       NOT NULL,
  detalle     TEXT          NULL,
  genera      CHAR(1)       NOT NULL DEFAULT 'N',
  banca       VARCHAR(10)   NOT NULL DEFAULT '',
  usuario     VARCHAR(30)   NOT NULL DEFAULT '',
  creada      DATETIME      NULL,
  CONSTRAINT rifa_desc_fechas CHECK (fecha2 >= fecha1),
  CONSTRAINT rifa_desc_montos CHECK (valor > 0 AND apartar >= 0 AND apartar <= valor)
) ENGINE=InnoDB;

-- The tickets of a raffle: boleto 1..nro_boletos in the order generated, the number ("000".."999"
-- or "00".."99") and the sign (1..12; 0 for a raffle without signs). estado 'D' available.
CREATE TABLE IF NOT EXISTS rifa_boletos (
  id_rifa INT UNSIGNED NOT NULL,
  boleto  INT          NOT NULL,
  numero  VARCHAR(3)   NOT NULL,
  signo   TINYINT      NOT NULL DEFAULT 0,
  estado  CHAR(1)      NOT NULL DEFAULT 'D',
  PRIMARY KEY (id_rifa, boleto),
  UNIQUE KEY rifa_boletos_numero (id_rifa, numero, signo)
) ENGINE=InnoDB;
