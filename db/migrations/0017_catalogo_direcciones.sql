-- The address catalogue an agency's location is chosen from: states, their municipalities and
-- cities, and the parishes of each municipality. Each level is an id and a name; the agency keeps
-- the ids in agencias_banca.age_data ("estado", "municipio", "parroquia", "ciudad"). Read through the
-- procedures of db/routines/network/direcciones.sql; nobody writes it from the console.
CREATE TABLE IF NOT EXISTS b_dir_estados (
  id_estado INT UNSIGNED NOT NULL PRIMARY KEY,
  estado    VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_dir_municipios (
  id_municipio INT UNSIGNED NOT NULL PRIMARY KEY,
  id_estado    INT UNSIGNED NOT NULL,
  municipio    VARCHAR(100) NOT NULL DEFAULT '',
  KEY b_dir_municipios_estado (id_estado)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_dir_parroquias (
  id_parroquia INT UNSIGNED NOT NULL PRIMARY KEY,
  id_municipio INT UNSIGNED NOT NULL,
  parroquia    VARCHAR(100) NOT NULL DEFAULT '',
  KEY b_dir_parroquias_municipio (id_municipio)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_dir_ciudades (
  id_ciudad INT UNSIGNED NOT NULL PRIMARY KEY,
  id_estado INT UNSIGNED NOT NULL,
  ciudad    VARCHAR(100) NOT NULL DEFAULT '',
  KEY b_dir_ciudades_estado (id_estado)
) ENGINE=InnoDB;

-- A small catalogue to start with (a real installation loads its country's own over it). Names
-- carry no "-": the console tells an item's id from its name by the first "-".
INSERT IGNORE INTO b_dir_estados (id_estado, estado) VALUES
  (1, 'Costa Azul'), (2, 'Valle Alto'), (3, 'Sierra Verde');
INSERT IGNORE INTO b_dir_municipios (id_municipio, id_estado, municipio) VALUES
  (11, 1, 'Puerto Claro'), (12, 1, 'Las Palmas'),
  (21, 2, 'San Lorenzo'), (22, 2, 'Campo Real'),
  (31, 3, 'Piedra Fina');
INSERT IGNORE INTO b_dir_parroquias (id_parroquia, id_municipio, parroquia) VALUES
  (111, 11, 'Muelle Viejo'), (112, 11, 'El Faro'), (121, 12, 'Palmar Sur'),
  (211, 21, 'La Ermita'), (212, 21, 'Santa Rita'), (221, 22, 'Los Trigales'),
  (311, 31, 'Cumbre Alta');
INSERT IGNORE INTO b_dir_ciudades (id_ciudad, id_estado, ciudad) VALUES
  (101, 1, 'Bahia Clara'), (102, 1, 'Ensenada'),
  (201, 2, 'Villa Lorenzo'),
  (301, 3, 'Mirador');
