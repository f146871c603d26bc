-- The access rows of the blocked numbers' routines (db/schema/01_core_rutinas.sql empties the list
-- and loads first): blocking and unblocking under "Tapados y Topes" (36), and the pattern check.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_tapados',        'consola', '36', ''),
  ('b_tapados_borrar', 'consola', '36', ''),
  ('Rcom02',           'consola', '36', ''),
  ('b_tapados_numero', 'interna', '',   '');
