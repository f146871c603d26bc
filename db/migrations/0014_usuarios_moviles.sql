-- Users of the mobile application, their devices and the application's menu.
--
-- b_cel_usu: one row per mobile user, bound to one sub-bank (identificador) and holding a rights
-- string of 120 characters '0'/'1' over the mobile menu (nivel, character idAcceso + 1 for each entry
-- of b_cel_menu). Written only by b_cel_usuarios. The password is kept apart, salted and hashed by
-- b_clave_hash, in b_cel_usu_claves, which the console's account cannot read: the console reads
-- b_cel_usu whole.
CREATE TABLE IF NOT EXISTS b_cel_usu (
  usuario       VARCHAR(30)  NOT NULL PRIMARY KEY,
  nombre        VARCHAR(100) NOT NULL DEFAULT '',
  dias_consulta INT          NOT NULL DEFAULT 0,
  estado        CHAR(1)      NOT NULL DEFAULT 'A',
  identificador VARCHAR(10)  NOT NULL,
  nivel         VARCHAR(120) NOT NULL DEFAULT '',
  KEY b_cel_usu_receptor (identificador)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_cel_usu_claves (
  usuario VARCHAR(30)  NOT NULL PRIMARY KEY,
  clave   VARCHAR(200) NOT NULL
) ENGINE=InnoDB;

-- b_celulares: the devices of each mobile user, written only by b_cel_dispositivo. tipo "1"
-- Celular, "2" Table, "3" Otro Dispo.; any other code is kept as it was sent.
CREATE TABLE IF NOT EXISTS b_celulares (
  id_disp     INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  usuario     VARCHAR(30)  NOT NULL,
  tipo        VARCHAR(2)   NOT NULL DEFAULT '0',
  propietario VARCHAR(100) NOT NULL DEFAULT '',
  numero      VARCHAR(30)  NOT NULL DEFAULT '',
  KEY b_celulares_usuario (usuario)
) ENGINE=InnoDB;

-- b_cel_menu: the mobile application's menu, read only by the console. mpadre is the parent entry's
-- id (0 at the top level); idAcceso the entry's position in the rights string, counted from 0.
CREATE TABLE IF NOT EXISTS b_cel_menu (
  id       INT          NOT NULL PRIMARY KEY,
  mpadre   INT          NOT NULL DEFAULT 0,
  titulo   VARCHAR(60)  NOT NULL DEFAULT '',
  idAcceso INT          NOT NULL,
  UNIQUE KEY b_cel_menu_acceso (idAcceso)
) ENGINE=InnoDB;

-- The application's menu as it ships: three levels.
INSERT IGNORE INTO b_cel_menu (id, mpadre, titulo, idAcceso) VALUES
  (1,  0, 'Ventas',               0),
  (2,  1, 'Ventas por Agencia',   1),
  (3,  1, 'Ventas por Loteria',   2),
  (4,  2, 'Detalle por Dia',      3),
  (5,  2, 'Detalle por Semana',   4),
  (6,  0, 'Premios',              5),
  (7,  6, 'Tickets Ganadores',    6),
  (8,  6, 'Resultados',           7),
  (9,  0, 'Cuentas',              8),
  (10, 9, 'Saldos de Agencias',   9),
  (11, 9, 'Cobranzas',            10),
  (12, 11, 'Cobros del Dia',      11),
  (13, 11, 'Pendientes',          12),
  (14, 0, 'Consultas',            13),
  (15, 14, 'Numeros Tapados',     14),
  (16, 14, 'Topes por Loteria',   15);
