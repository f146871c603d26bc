-- Access rows of the expenses' writers (db/routines/expenses/): the concept tree under "Gastos
-- Conceptos" (93), an expense under "Registrar Gasto" (53), its conciliation state under "Conciliar
-- Gasto" (94).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_gastos_concepto', 'consola', '93', ''),
  ('b_gasto_carga',     'consola', '53', ''),
  ('b_gasto_concilia',  'consola', '94', '');
