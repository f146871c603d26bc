-- The address catalogue (migration 0017), level by level, each as the id and the name the agency
-- editor and the agency list read by column name. An id is sent quoted; one that names nothing gives
-- no rows.
--   b_direccion_e()            id_estado, estado                 every state
--   b_direccion_m(state)       id_municipio, municipio           the state's municipalities
--   b_direccion_p(municipio)   id_parroquia, parroquia           the municipality's parishes
--   b_direccion_c(state)       id_ciudad, ciudad                 the state's cities
--   b_marco_prueba()           id_municipio, municipio           every municipality
--   b_marco_prueba2()          id_parroquia, parroquia           every parish
--   b_marco_prueba3()          id_ciudad, ciudad                 every city
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_direccion_e()
  READS SQL DATA
BEGIN
  SELECT id_estado, estado FROM b_dir_estados ORDER BY id_estado;
END$$

CREATE OR REPLACE PROCEDURE b_direccion_m(IN p_estado TEXT)
  READS SQL DATA
BEGIN
  SELECT id_municipio, municipio FROM b_dir_municipios
   WHERE CAST(id_estado AS CHAR) = TRIM(IFNULL(p_estado, '')) ORDER BY id_municipio;
END$$

CREATE OR REPLACE PROCEDURE b_direccion_p(IN p_municipio TEXT)
  READS SQL DATA
BEGIN
  SELECT id_parroquia, parroquia FROM b_dir_parroquias
   WHERE CAST(id_municipio AS CHAR) = TRIM(IFNULL(p_municipio, '')) ORDER BY id_parroquia;
END$$

CREATE OR REPLACE PROCEDURE b_direccion_c(IN p_estado TEXT)
  READS SQL DATA
BEGIN
  SELECT id_ciudad, ciudad FROM b_dir_ciudades
   WHERE CAST(id_estado AS CHAR) = TRIM(IFNULL(p_estado, '')) ORDER BY id_ciudad;
END$$

CREATE OR REPLACE PROCEDURE b_marco_prueba()
  READS SQL DATA
BEGIN
  SELECT id_municipio, municipio FROM b_dir_municipios ORDER BY id_municipio;
END$$

CREATE OR REPLACE PROCEDURE b_marco_prueba2()
  READS SQL DATA
BEGIN
  SELECT id_parroquia, parroquia FROM b_dir_parroquias ORDER BY id_parroquia;
END$$

CREATE OR REPLACE PROCEDURE b_marco_prueba3()
  READS SQL DATA
BEGIN
  SELECT id_ciudad, ciudad FROM b_dir_ciudades ORDER BY id_ciudad;
END$$

DELIMITER ;
