-- Collectors' sign-in data, their devices and their weekly collection routes. Written only through
-- bl_cobradores and bl_ruta_cobrador (routines/network/).
--
-- cobrador_claves: one row per collector that has a password: the password salted and hashed by
-- b_clave_hash, never the text itself, and the sign-in block the collectors' sign-in reads and
-- keeps (bloqueado 'S' blocked, 'N' free; fallidos the failed attempts since the last good one).
-- Private: the console's account cannot read it.
CREATE TABLE IF NOT EXISTS cobrador_claves (
  codigo_cob VARCHAR(10)  NOT NULL PRIMARY KEY,
  clave      VARCHAR(200) NOT NULL DEFAULT '',
  bloqueado  CHAR(1)      NOT NULL DEFAULT 'N',
  fallidos   INT          NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- The mobile devices a collector may sign in on (dispoid: the device's code, up to 20 characters).
CREATE TABLE IF NOT EXISTS cobrador_dispositivos (
  codigo_cob VARCHAR(10) NOT NULL,
  dispoid    VARCHAR(20) NOT NULL,
  alta       DATETIME    NOT NULL,
  usuario    VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo_cob, dispoid)
) ENGINE=InnoDB;

-- One collection route per collector, bank and week ("00".."54", "99" a template route).
-- ruta_data: {"l","m","x","j","v","s","d"}: each day's collection group codes joined by "," or "no".
CREATE TABLE IF NOT EXISTS ruta_cobrador (
  codigo_cob VARCHAR(10) NOT NULL,
  codigo_ban VARCHAR(10) NOT NULL,
  semana     CHAR(2)     NOT NULL,
  ruta_data  TEXT        NULL,
  PRIMARY KEY (codigo_cob, codigo_ban, semana),
  KEY ruta_cobrador_semana (codigo_ban, semana)
) ENGINE=InnoDB;
