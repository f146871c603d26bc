-- The access rows of a sub-bank's percentages and maxima, reached from the sub-bank editor (30,
-- "Receptores"), and of the group maxima (34, "Grupos"). db/schema/01_core_rutinas.sql empties the
-- list and loads first.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('porc_rec_crea',       'consola', '30', ''),
  ('porc_rec_copiar',     'consola', '30', ''),
  ('DelPor02',            'consola', '30', ''),
  ('DelPor01',            'consola', '30', ''),
  ('porc_rec_uno',        'consola', '30', ''),
  ('b_porc_rec_todo',     'consola', '30', ''),
  ('porc_max_crea',       'consola', '30', ''),
  ('porc_max_copiar',     'consola', '30', ''),
  ('DelMax02',            'consola', '30', ''),
  ('DelMax01',            'consola', '30', ''),
  ('porc_max_uno',        'consola', '30', ''),
  ('b_porc_max_todo',     'consola', '30', ''),
  ('maxi_grup_crea',      'consola', '34', ''),
  ('maxi_grup_copiar',    'consola', '34', ''),
  ('maxi_grup_uno',       'consola', '34', ''),
  -- internal
  ('b_porc_rec_faltan',   'interna', '', ''),
  ('b_porc_rec_pon',      'interna', '', ''),
  ('b_porc_max_faltan',   'interna', '', ''),
  ('b_porc_max_pon',      'interna', '', ''),
  ('b_grupo_max_tope',    'interna', '', '');
