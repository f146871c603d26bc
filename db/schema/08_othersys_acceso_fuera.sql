-- Access rows of the lines an import leaves out (db/routines/othersys/fuera.sql): sent with the
-- import's right (85).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('his_sistemas_fuera_lote', 'consola', '85', ''),
  ('his_sistemas_fuera_auditar', 'consola', '85', ''),
  ('ots_fuera_cerrar',        'interna', '', ''),
  ('ots_fuera_preparar',      'interna', '', ''),
  ('ots_fuera_rechazada',     'interna', '', ''),
  ('ots_fuera_maximo',        'interna', '', ''),
  ('ots_lote_roto',           'interna', '', '');
