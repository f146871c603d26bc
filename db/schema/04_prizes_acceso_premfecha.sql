-- The access row of the prizes by date (db/routines/prizes/bl_premios_fecha.sql): right 8
-- ("Premiación" > "Reporte por Fecha"). It only reads.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_premios_fecha', 'consola', '8', '');
