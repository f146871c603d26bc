-- The access rows of the lottery catalogue's writers (db/schema/01_core_rutinas.sql empties the list
-- and loads first): the catalogue editor (24), the lottery order (25) and the activation (60).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('act_loteria',   'consola', '24', ''),
  ('b_lot_ord',     'consola', '25', ''),
  ('b_lot_cam_est', 'consola', '60', '');
