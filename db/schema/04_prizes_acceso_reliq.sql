-- The access row of the re-settlement (db/schema/01_core_rutinas.sql empties the list and loads
-- first): rpremage is the console's, right 5 ("Repremiar Age/Recep").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('rpremage', 'consola', '5', '');
