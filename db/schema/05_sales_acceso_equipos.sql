-- Access rows of the sales by selling device (db/routines/sales/equipos.sql): right 57 ("Reporte de
-- Ventas x Dispositivo").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_ventas_equipo', 'consola', '57', '');
