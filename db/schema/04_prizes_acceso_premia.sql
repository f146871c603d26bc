-- The access rows of the result loading and its settlement (db/schema/01_core_rutinas.sql empties the
-- list and loads first): b_premiun is the console's, right 4 ("Cargar Numeros Premiados").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_premiun',      'consola', '4', ''),
  ('b_pre_liquidar', 'interna', '',  '');
