-- The access rows of the ticket lines' classification and ids (db/schema/01_core_rutinas.sql empties the
-- list and loads first): clase_linea only reads and the console may ask it; these are internal (the
-- line tables' triggers call them).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_linea_clase', 'interna', '', ''),
  ('b_linea_id_dado', 'interna', '', ''),
  ('b_linea_id_fijo', 'interna', '', '');
