-- Access rows of the live sales monitor (db/routines/sales/monitoreo.sql): right 1 ("Monitoreo de
-- Loterías").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_lote_usu', 'consola', '1', ''),
  ('bl_monitoreo_linea', 'consola', '1', ''),
  -- its running totals: the fold (from bl_monitoreo_linea), the rebuild of a day and the triggers' helpers
  ('b_monitoreo_plegar', 'interna', '', ''),
  ('b_monitoreo_reconstruir', 'interna', '', ''),
  ('b_monitoreo_pendiente', 'interna', '', ''),
  ('b_mon_ticket', 'interna', '', ''),
  ('b_mon_ticket_alta', 'interna', '', ''),
  ('b_mon_linea', 'interna', '', '');
