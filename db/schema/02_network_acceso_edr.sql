-- The access row of the receiver editor's writer (loaded after db/schema/01_core_rutinas.sql, which
-- empties the lists): creating and changing a sub-bank (30, "Receptores").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_rec_cre', 'consola', '30', '');
