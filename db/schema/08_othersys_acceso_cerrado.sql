-- Access rows of the routines that keep a closed day of an other system as its closing left it
-- (db/routines/othersys/importar.sql, cierre.sql): the day a bank above closed, and the release days
-- that follow a day's retained rows.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('ots_cerrado_arriba',      'interna', '', ''),
  ('ots_cerrado_texto',       'interna', '', ''),
  ('ots_libera_de',           'interna', '', ''),
  ('ots_libera_arriba_texto', 'interna', '', ''),
  ('ots_liberado_desde',      'interna', '', ''),
  ('ots_bloquear_liberacion', 'interna', '', ''),
  ('ots_liberar_despues',     'interna', '', '');
