-- Access rows of the live sales monitor (db/routines/sales/monitoreo.sql): right 1 ("Monitoreo de
-- Loterías").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_lote_usu', 'consola', '1', ''),
  ('bl_monitoreo_linea', 'consola', '1', '');
