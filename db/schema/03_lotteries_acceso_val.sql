-- The access rows of the commission, limit and prize value writers (db/schema/01_core_rutinas.sql
-- empties the list and loads first). The agencies' values are reached from the agency editor (26).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('porc_agen_crea',    'consola', '26', ''),
  ('porc_age_copiar',   'consola', '26', ''),
  ('DelPorAge02',       'consola', '26', ''),
  ('DelPorAge01',       'consola', '26', ''),
  ('porc_age_uno',      'consola', '26', ''),
  ('b_porc_age_todo',   'consola', '26', ''),
  -- internal: the shared checks of the value writers (routines/lotteries/valores.sql) and the agency rows
  ('b_val_lee',         'interna', '', ''),
  ('b_val_estado',      'interna', '', ''),
  ('b_val_topes',       'interna', '', ''),
  ('b_porc_age_faltan', 'interna', '', ''),
  ('b_porc_age_pon',    'interna', '', '');
