-- Access rows of the agencies' terminals, mobile devices and small sales devices
-- (db/routines/network/b_age_aut.sql, bl_app_seriales.sql, b_maq_mod.sql, b_maq_bor.sql).
-- db/schema/01_core_rutinas.sql empties the list and loads first.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  -- authorise (27) or withdraw (28) a terminal serial; combine two agencies (27)
  ('b_age_aut',       'consola', '27,28', ''),
  -- withdraw a mobile device
  ('bl_app_seriales', 'consola', '77', ''),
  -- the head office's registry of small sales devices
  ('b_maq_mod',       'consola', '38', ''),
  ('b_maq_bor',       'consola', '38', '');
