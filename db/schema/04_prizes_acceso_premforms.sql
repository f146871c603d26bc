-- The access rows of the pre-selected draw numbers (db/schema/01_core_rutinas.sql empties the list
-- and loads first): only a super user (position 99) reaches them, from the main menu's hot key.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_premiar_tri', 'consola', '99', '');
