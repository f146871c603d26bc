-- Access rows of the weekly classification of agencies (db/routines/sales/bl_age_clasifica.sql): right
-- 96 ("Clasificacion de Agencias"); its helpers are internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_age_clasifica',  'consola', '96', ''),
  ('b_clasifica_umbral', 'interna', '', ''),
  ('b_clasifica_nivel', 'interna', '', '');
