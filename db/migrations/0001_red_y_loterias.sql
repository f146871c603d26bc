-- The tables the sales network and the lotteries share, and the lottery catalogue's full columns.
-- Codes are compared case-insensitively with trailing blanks ignored (the database's
-- utf8mb4_unicode_ci): never compare them as BINARY.

-- Lottery ids are exactly three characters, so lists that join ids without a separator never merge
-- two of them. Shorter ids are padded with '0' on the left (together with the users' lottery lists
-- that name them); a longer id stops the migration, for the bank to shorten it first.
DELIMITER $$
BEGIN NOT ATOMIC
  IF EXISTS (SELECT 1 FROM loterias_banca2 WHERE CHAR_LENGTH(id) > 3) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'loterias_banca2: an id is longer than three characters; shorten it and load again';
  END IF;
  IF EXISTS (SELECT 1 FROM loterias_banca2 a JOIN loterias_banca2 b
              ON b.id = LPAD(a.id, 3, '0') AND b.codigo_lot <> a.codigo_lot
             WHERE CHAR_LENGTH(a.id) < 3) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'loterias_banca2: a short id padded to three characters meets another id; change one and load again';
  END IF;
  FOR l IN (SELECT id FROM loterias_banca2 WHERE CHAR_LENGTH(id) < 3) DO
    UPDATE usuarios_banca
       SET usu_lote = TRIM(BOTH ',' FROM REPLACE(CONCAT(',', usu_lote, ','), CONCAT(',', l.id, ','),
                                                 CONCAT(',', LPAD(l.id, 3, '0'), ',')))
     WHERE FIND_IN_SET(l.id, usu_lote);
  END FOR;
  UPDATE loterias_banca2 SET id = LPAD(id, 3, '0') WHERE CHAR_LENGTH(id) < 3;
END$$
DELIMITER ;

-- The catalogue: kind (signo_lot: 'SI', 'NO', 'PE', an animal kind such as '1A', or longer texts a
-- bank may use, hence wider), the weekday mask fecha_lot (Monday 1 ... Sunday 64; NULL plays every
-- day), for weekday n (1 Monday .. 7 Sunday) the closing hour hora_lotN and the limits of triples and
-- terminals tope_triN / tope_terN, the bank's limit of four-digit plays tope_4cf, the display order
-- posicion, and the operator and product the activation form groups by.
ALTER TABLE loterias_banca2
  MODIFY id VARCHAR(3) NOT NULL,
  MODIFY signo_lot VARCHAR(10) NOT NULL DEFAULT 'NO',
  ADD COLUMN IF NOT EXISTS fecha_lot INT NULL DEFAULT 127,
  ADD COLUMN IF NOT EXISTS hora_lot1 TIME NULL, ADD COLUMN IF NOT EXISTS hora_lot2 TIME NULL,
  ADD COLUMN IF NOT EXISTS hora_lot3 TIME NULL, ADD COLUMN IF NOT EXISTS hora_lot4 TIME NULL,
  ADD COLUMN IF NOT EXISTS hora_lot5 TIME NULL, ADD COLUMN IF NOT EXISTS hora_lot6 TIME NULL,
  ADD COLUMN IF NOT EXISTS hora_lot7 TIME NULL,
  ADD COLUMN IF NOT EXISTS tope_tri1 DECIMAL(14,2) NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS tope_tri2 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_tri3 DECIMAL(14,2) NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS tope_tri4 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_tri5 DECIMAL(14,2) NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS tope_tri6 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_tri7 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_ter1 DECIMAL(14,2) NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS tope_ter2 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_ter3 DECIMAL(14,2) NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS tope_ter4 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_ter5 DECIMAL(14,2) NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS tope_ter6 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_ter7 DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tope_4cf DECIMAL(14,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS posicion INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS operadora VARCHAR(40) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS producto VARCHAR(40) NOT NULL DEFAULT '',
  ADD INDEX IF NOT EXISTS loterias_banca2_posicion (posicion),
  ADD CONSTRAINT IF NOT EXISTS loterias_banca2_id_tres CHECK (CHAR_LENGTH(id) = 3);

-- Agencies: the lists filter by zone and collector.
ALTER TABLE agencias_banca
  ADD INDEX IF NOT EXISTS agencias_banca_zona (zona),
  ADD INDEX IF NOT EXISTS agencias_banca_cobrador (cobrador_age);

-- Agency groups. An agency's membership, of ordinary groups and of limit groups alike, is one text:
-- agencias_banca.grupo, a leading "/" and each group code followed by "/" ("/01/07/"); b_cualgrupo
-- reads it, and the group deletion and the limit-group writer edit it. So a code names one group
-- across every bank: it is unique here, not per bank. grupo_data holds flags as "1"/"0" ("cobranza":
-- the group is collected), read with exjs.
CREATE TABLE IF NOT EXISTS grupos_agencias (
  grupo       VARCHAR(20)  NOT NULL PRIMARY KEY,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  banca       VARCHAR(10)  NOT NULL,
  grupo_data  TEXT         NULL,
  KEY grupos_agencias_banca (banca, grupo)
) ENGINE=InnoDB;

-- Zones: areas agencies are assigned to (agencias_banca.zona); not scoped by bank.
CREATE TABLE IF NOT EXISTS b_zonas (
  cod_zona VARCHAR(10)  NOT NULL PRIMARY KEY,
  nom_zona VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

-- Collectors of a bank or sub-bank (codigo_ban); cobrador_data: {"estado": "A"|"D", ...}.
CREATE TABLE IF NOT EXISTS cobrador_banca (
  codigo_cob    VARCHAR(10)  NOT NULL PRIMARY KEY,
  codigo_ban    VARCHAR(10)  NOT NULL,
  nombres_cob   VARCHAR(100) NOT NULL DEFAULT '',
  apellidos_cob VARCHAR(100) NOT NULL DEFAULT '',
  direccion_cob VARCHAR(500) NOT NULL DEFAULT '',
  telefono_cob  VARCHAR(50)  NOT NULL DEFAULT '',
  cobrador_data TEXT         NULL,
  KEY cobrador_banca_banca (codigo_ban)
) ENGINE=InnoDB;

-- The people who sign in on an agency's terminals. horario '1': under hours control; tiempo '0'..'6':
-- the idle time code; cod: serial of the terminal bound to the user ('' when free). The password is
-- kept apart, in usuarios_agencia_claves (salted and hashed by b_clave_hash), which the console's
-- account cannot read: the console reads this table whole.
CREATE TABLE IF NOT EXISTS usuarios_agencia (
  codigo_age  VARCHAR(10)  NOT NULL,
  usuario_age VARCHAR(30)  NOT NULL,
  nombre_user VARCHAR(100) NOT NULL DEFAULT '',
  estado_age  CHAR(1)      NOT NULL DEFAULT 'A',
  horario     CHAR(1)      NOT NULL DEFAULT '0',
  tiempo      CHAR(1)      NOT NULL DEFAULT '0',
  telefono    VARCHAR(50)  NULL,
  cod         VARCHAR(64)  NOT NULL DEFAULT '',
  PRIMARY KEY (codigo_age, usuario_age),
  KEY usuarios_agencia_usuario (usuario_age)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS usuarios_agencia_claves (
  codigo_age  VARCHAR(10)  NOT NULL,
  usuario_age VARCHAR(30)  NOT NULL,
  clave       VARCHAR(200) NOT NULL,
  PRIMARY KEY (codigo_age, usuario_age)
) ENGINE=InnoDB;

-- The lines of today's tickets (ren_tickets) and of earlier days (historico_ren_tickets, where the
-- day close moves them keeping id_ren). numero: the number as played; a first letter 'T'/'C' is a
-- pleta, 'B' a raffle ticket; animals in two characters ("05", "90", "Z0"). anulado: 'N' valid,
-- 'S' annulled.
CREATE TABLE IF NOT EXISTS ren_tickets (
  id_ren      BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  cod_agencia VARCHAR(10)     NOT NULL,
  fecha       DATE            NOT NULL,
  cod_loteria VARCHAR(40)     NOT NULL,
  numero      VARCHAR(20)     NOT NULL,
  signo       VARCHAR(20)     NOT NULL DEFAULT '',
  monto       DECIMAL(14,2)   NOT NULL DEFAULT 0,
  anulado     CHAR(1)         NOT NULL DEFAULT 'N',
  KEY ren_tickets_agencia (cod_agencia, fecha),
  KEY ren_tickets_ticket (nro_ticket, cod_agencia),
  KEY ren_tickets_numero (cod_loteria, numero, signo)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS historico_ren_tickets (
  id_ren      BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  cod_agencia VARCHAR(10)     NOT NULL,
  fecha       DATE            NOT NULL,
  cod_loteria VARCHAR(40)     NOT NULL,
  numero      VARCHAR(20)     NOT NULL,
  signo       VARCHAR(20)     NOT NULL DEFAULT '',
  monto       DECIMAL(14,2)   NOT NULL DEFAULT 0,
  anulado     CHAR(1)         NOT NULL DEFAULT 'N',
  KEY historico_ren_tickets_agencia (cod_agencia, fecha),
  KEY historico_ren_tickets_ticket (nro_ticket, cod_agencia),
  KEY historico_ren_tickets_numero (cod_loteria, numero, signo),
  KEY historico_ren_tickets_fecha (fecha, cod_loteria)
) ENGINE=InnoDB;

-- Per agency, the id_rec of every receiver above it, from the top: niv1 is the head bank's, then each
-- sub-bank of its chain down to its owner. Kept by the triggers of agencias_banca and by the re-walk
-- of a moved sub-tree (db/routines/network/pad_fis.sql); a chain deeper than 20 is refused.
CREATE TABLE IF NOT EXISTS agencias_pad_fis (
  cod_agencia VARCHAR(10) NOT NULL PRIMARY KEY,
  niv1  INT UNSIGNED NULL, niv2  INT UNSIGNED NULL, niv3  INT UNSIGNED NULL, niv4  INT UNSIGNED NULL,
  niv5  INT UNSIGNED NULL, niv6  INT UNSIGNED NULL, niv7  INT UNSIGNED NULL, niv8  INT UNSIGNED NULL,
  niv9  INT UNSIGNED NULL, niv10 INT UNSIGNED NULL, niv11 INT UNSIGNED NULL, niv12 INT UNSIGNED NULL,
  niv13 INT UNSIGNED NULL, niv14 INT UNSIGNED NULL, niv15 INT UNSIGNED NULL, niv16 INT UNSIGNED NULL,
  niv17 INT UNSIGNED NULL, niv18 INT UNSIGNED NULL, niv19 INT UNSIGNED NULL, niv20 INT UNSIGNED NULL
) ENGINE=InnoDB;
