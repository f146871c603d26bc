-- The access rows of the dynamic limits' and the group limits' routines (db/schema/01_core_rutinas.sql
-- empties the list and loads first): dynamic limits under "Topes Dinamicos" (68), group limits under
-- "Topes Grupos" (89).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_top_dina_agre',  'consola', '68', ''),
  ('b_top_dina_bor',   'consola', '68', ''),
  ('b_tope_grupo_mod', 'consola', '89', '');
