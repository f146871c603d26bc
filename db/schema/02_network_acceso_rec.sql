-- The access rows of the sub-bank tree's routines (loaded after db/schema/01_core_rutinas.sql, which
-- empties the lists): deleting a sub-bank (30, "Receptores"), its state and maximum debt (64), the
-- registrations of shared consoles (31 to register, 32 to list and remove).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_rec_eli',       'consola', '30', ''),
  ('b_rec_est',       'consola', '64', ''),
  ('b_rec_aut',       'consola', '31,32', ''),
  ('b_rec_aut_lista', 'consola', '32', '');
