-- Access rows of the agency editor's writers (db/routines/network/b_agre_age.sql): right 26
-- ("Agencias"); their shared body is internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_agre_age',   'consola', '26', ''),
  ('b_age_mod',    'consola', '26', ''),
  ('b_age_guarda', 'interna', '', '');
