-- The access row of the receiver editor's writer (loaded after db/schema/01_core_rutinas.sql, which
-- empties the lists): creating and changing a sub-bank (30, "Receptores"); the one check of a new
-- code's kind that it and the agency editor ask, and the loader's list of codes of two kinds
-- (db/routines/network/codigos.sql).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_rec_cre', 'consola', '30', ''),
  ('b_codigo_ajeno_error', 'interna', '', ''),
  ('b_codigos_dobles', 'interna', '', '');
