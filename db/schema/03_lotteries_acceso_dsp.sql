-- The access rows of the availability of a number (db/schema/01_core_rutinas.sql empties the list and
-- loads first): its functions only read; these are the internal ones the console never calls.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_disp_animal',   'interna', '', ''),
  ('b_disp_cero',     'interna', '', ''),
  ('b_disp_cierre',   'interna', '', ''),
  ('b_disp_forma',    'interna', '', ''),
  ('b_disp_coincide', 'interna', '', ''),
  ('b_disp_grupo',    'interna', '', '');
