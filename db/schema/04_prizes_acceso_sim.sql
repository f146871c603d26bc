-- The access row of the terminals' grants (db/schema/01_core_rutinas.sql empties the list and loads
-- first): run by scripts/dbctl and the test harness as administrator, never by the console.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_permisos_terminal', 'interna', '', '');
