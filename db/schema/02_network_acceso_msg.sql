-- Access rows of the messages to agencies and to sub-banks (routines/network/Bmensa.sql,
-- Borramen.sql, B_mensa.sql, b_Borramen.sql): "Mensajeria Taquillas" is rights position 13,
-- "Mensajeria Receptores" 55.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('Bmensa',         'consola', '13', ''),
  ('Borramen',       'consola', '13', ''),
  ('B_mensa',        'consola', '55', ''),
  ('b_Borramen',     'consola', '55', ''),
  ('b_mensa_codigo', 'interna', '', '');
