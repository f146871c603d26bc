-- Access rows of the agencies on line (db/routines/sales/agemoni.sql): right 14 ("Agencias en Linea").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_agemoni', 'consola', '14', '');
