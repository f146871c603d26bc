-- Access row of the consolidated sales of every system (db/routines/othersys/venta_consolidada.sql):
-- right 92 ("VENTAS GLOBAL SISTEMAS CONSOLIDADOS"); the date reader is internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_venta_global_consolidada', 'consola', '92', ''),
  ('bl_vgc_fecha',                'interna', '', '');
