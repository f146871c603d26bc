-- The sales network's rows of the access lists (db/schema/01_core_rutinas.sql, which empties them
-- and loads first): its writing and internal routines, and its private tables and columns.
INSERT INTO b_privados (objeto) VALUES
  ('usuarios_agencia_claves');

INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  -- internal: the agencies' chains of receivers (routines/network/pad_fis.sql) and the value
  -- writers' scope check (routines/network/red.sql)
  ('b_pad_fis_nivel',   'interna', '', ''),
  ('b_pad_fis_poner',   'interna', '', ''),
  ('b_pad_fis_rehacer', 'interna', '', ''),
  ('b_banca_alcance',   'interna', '', '');
