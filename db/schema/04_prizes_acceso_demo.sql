-- The access row of the result load behind b_premiun (db/schema/01_core_rutinas.sql empties the list
-- and loads first): b_premiun runs it after its session and operator checks; the administrator's
-- scripts (the demo loader) run it directly. Never granted to the console.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_pre_cargar', 'interna', '', '');
