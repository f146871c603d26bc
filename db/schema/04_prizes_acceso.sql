-- The access rows of the ticket lines' classification (db/schema/01_core_rutinas.sql empties the list
-- and loads first): clase_linea only reads and the console may ask it; this one is internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_linea_clase', 'interna', '', '');
