-- The hours control of agency users (usuarios_agencia.horario = '1').
--
-- age_horarios: one row per operation an agency user's sales terminal recorded; the terminals write
-- it, the console only reads it. fecha is the moment of the operation, codigo the device that sent it
-- (its serial), tipo the kind of operation (age_hor_tipos).
CREATE TABLE IF NOT EXISTS age_horarios (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fecha       DATETIME        NOT NULL,
  cod_agencia VARCHAR(10)     NOT NULL,
  usuario     VARCHAR(30)     NOT NULL,
  codigo      VARCHAR(64)     NOT NULL DEFAULT '',
  tipo        VARCHAR(2)      NOT NULL DEFAULT '',
  KEY age_horarios_usuario (cod_agencia, usuario, fecha)
) ENGINE=InnoDB;

-- The kinds of operation and the text the console shows for each (age_hor_c).
CREATE TABLE IF NOT EXISTS age_hor_tipos (
  tipo        VARCHAR(2)   NOT NULL PRIMARY KEY,
  descripcion VARCHAR(60)  NOT NULL
) ENGINE=InnoDB;

INSERT IGNORE INTO age_hor_tipos (tipo, descripcion) VALUES
  ('IN', 'INICIO DE SESION'),
  ('VE', 'VENTA DE TICKET'),
  ('AN', 'ANULACION DE TICKET'),
  ('PA', 'PAGO DE PREMIO'),
  ('CO', 'CONSULTA'),
  ('FI', 'CIERRE DE SESION');

-- The day numbers of a month, 1 to 31: the month view of the hours control joins them into dates
-- and keeps those that exist.
CREATE TABLE IF NOT EXISTS dias (
  dia TINYINT UNSIGNED NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

INSERT IGNORE INTO dias (dia) VALUES
  (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16),
  (17), (18), (19), (20), (21), (22), (23), (24), (25), (26), (27), (28), (29), (30), (31);
