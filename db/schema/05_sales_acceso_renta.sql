-- Access rows of the sub-bank profitability (db/routines/sales/rentabilidad.sql and
-- bl_analisis_rentabilidad.sql): right 62 ("Analisis de Rentabilidad" > "Receptores"); the scope helper
-- is internal.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_ana_rent',              'consola', '62', ''),
  ('bl_analisis_rentabilidad', 'consola', '62,97', ''),
  ('b_renta_receptor',         'interna', '', ''),
  ('b_renta_fecha',            'interna', '', '');
