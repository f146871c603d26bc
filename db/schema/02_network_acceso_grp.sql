-- Access rows of the agency groups' and the zones' routines (db/routines/network/AddGrp.sql,
-- EditGrp.sql, DropGrp.sql, b_grupo_quita.sql, b_zon_*.sql): the group writers need right 34 (the
-- "Grupos" menu), the zone writers right 58 ("Zonas"); the rewriting of an agency's groups text is
-- internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('AddGrp',        'consola', '34', ''),
  ('EditGrp',       'consola', '34', ''),
  ('DropGrp',       'consola', '34', ''),
  ('b_grupo_quita', 'interna', '', ''),
  ('b_zon_crea',    'consola', '58', ''),
  ('b_zon_eli',     'consola', '58', '');
