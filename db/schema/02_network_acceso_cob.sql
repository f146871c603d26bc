-- Access rows of the collectors' and the collection routes' routines (db/routines/network/
-- bl_cobradores.sql, bl_ruta_cobrador.sql): both writers need right 35 (the "Cobradores" menu); the
-- check of a route's day is internal. The collectors' passwords and sign-in block are private.
INSERT INTO b_privados (objeto) VALUES
  ('cobrador_claves');

INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_cobradores',    'consola', '35', ''),
  ('bl_ruta_cobrador', 'consola', '35', ''),
  ('b_ruta_dia',       'interna', '', '');
