-- The weekly classification of agencies (bl_age_clasifica): the four ascending thresholds of a week's
-- gross sales between its labels, kept as settings so the bank can move them. A week below the first
-- is "Muy Bajas", from the first "Bajas", from the second "Medias", from the third "Buenas", from the
-- fourth "Muy Buenas"; a week without sales is "Cero Venta". A setting already there is kept.
INSERT IGNORE INTO cfg_banca (clave, valor) VALUES
  ('clasifica_umbral_1', '500'), ('clasifica_umbral_2', '2000'),
  ('clasifica_umbral_3', '5000'), ('clasifica_umbral_4', '10000');
