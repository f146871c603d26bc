-- Access rows of the agency users' routines (db/routines/network/b_usu_*.sql): the writers need
-- right 29 (agency users); their shared checks are internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_usu_crea',       'consola', '29', ''),
  ('b_usu_act',        'consola', '29', ''),
  ('b_usu_eli',        'consola', '29', ''),
  ('b_usu_age_lib',    'consola', '29', ''),
  ('b_usu_age_valida', 'interna', '', '');
