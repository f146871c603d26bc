-- The access rows of the sales history and the day close (db/schema/01_core_rutinas.sql empties the
-- list and loads first). The close, the rebuild and the history builder run from the server's own
-- event, from other routines and from the administrator's account, never from the console.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_historia_foto', 'interna', '', ''),
  ('b_historia_dia',  'interna', '', ''),
  ('b_cierre_dia',    'interna', '', ''),
  ('b_cierre_mover',  'interna', '', ''),
  ('b_cierre_en_curso', 'interna', '', ''),
  ('b_cierre_recobrar', 'interna', '', ''),
  ('b_cierre_cambiar', 'interna', '', ''),
  ('b_cierre_intercambio', 'interna', '', ''),
  ('b_cierre_devolver', 'interna', '', ''),
  ('b_lineas_partes', 'interna', '', ''),
  ('b_lineas_cuantas', 'interna', '', ''),
  ('b_lineas_aislar', 'interna', '', ''),
  ('b_lineas_cambiar', 'interna', '', ''),
  ('b_lineas_alterar', 'interna', '', ''),
  ('b_lineas_recobrar', 'interna', '', ''),
  ('b_lineas_apartar', 'interna', '', ''),
  ('b_lineas_particiones', 'interna', '', ''),
  ('b_reconstruir',   'interna', '', ''),
  ('b_cierre_pendientes', 'interna', '', ''),
  ('b_cierre_dia_reintentos', 'interna', '', ''),
  ('b_historia_pendiente', 'interna', '', ''),
  ('b_tras_carga',    'interna', '', '');
