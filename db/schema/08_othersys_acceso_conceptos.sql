-- Access row of the writer of charge concepts and other systems' definitions (car_concepto), under the
-- right of its menu entry "CONCEPTOS ADMINISTRATIVOS" (79).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('car_concepto', 'consola', '79', '');
