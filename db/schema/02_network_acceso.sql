-- The sales network's rows of the access lists (db/schema/01_core_rutinas.sql, which empties them
-- and loads first): its writing and internal routines, and its private tables and columns.
INSERT INTO b_privados (objeto) VALUES
  ('usuarios_agencia_claves');
