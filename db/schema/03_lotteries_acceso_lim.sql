-- The access rows of the limit groups' members and of the control of prize limits
-- (db/schema/01_core_rutinas.sql empties the list and loads first): "Agencias Grupos" (90) and the
-- "CONTROL TOPES DE PREMIACION " menu (75).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_tope_grupo_age', 'consola', '90', ''),
  ('bl_val_pre_moni',  'consola', '75', '');
