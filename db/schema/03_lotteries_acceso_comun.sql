-- The access rows of the checks the value writers share (routines/lotteries/valores.sql and
-- valores_receptor.sql); db/schema/01_core_rutinas.sql empties the list and loads first. All internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_val_lee_todos',        'interna', '', ''),
  ('b_val_permite',          'interna', '', ''),
  ('b_val_loteria_exige',    'interna', '', ''),
  ('b_val_agencia_exige',    'interna', '', ''),
  ('b_val_receptor_exige',   'interna', '', ''),
  ('b_val_receptores_copia', 'interna', '', '');
-- The receiver checks the blocked numbers and the dynamic limits share (routines/lotteries/tapados.sql).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_tapados_alcance',  'interna', '', ''),
  ('b_tapados_receptor', 'interna', '', '');
