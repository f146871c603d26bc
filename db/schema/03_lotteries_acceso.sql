-- The lotteries' rows of the access lists (db/schema/01_core_rutinas.sql, which empties them and
-- loads first): their writing and internal routines, and their private tables and columns.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  -- internal: the canonical animal number (routines/lotteries/loterias.sql)
  ('b_animal_canon', 'interna', '', '');
