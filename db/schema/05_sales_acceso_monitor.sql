-- Access rows of the live sales monitor (db/routines/sales/monitoreo.sql): right 1 ("Monitoreo de
-- Loterías").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_lote_usu', 'consola', '1', ''),
  ('bl_monitoreo_linea', 'consola', '1', ''),
  -- The running totals' upkeep (db/routines/sales/monitor_resumen.sql), called by the triggers only.
  ('b_resumen_grupo', 'interna', '', ''),
  ('b_resumen_ticket', 'interna', '', '');
