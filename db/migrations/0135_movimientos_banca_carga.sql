-- The general report of payments, sends and charges lists what one bank code entered over a range of
-- entry moments: a key on the bank and the moment of entry of each table of movements, so the range is
-- read from the key (the business-day range has its key on fecha and banca already).
ALTER TABLE pagos_envios ADD KEY IF NOT EXISTS pagos_envios_banca_carga (banca, fecha_car);
ALTER TABLE pagos_envios_rec ADD KEY IF NOT EXISTS pagos_envios_rec_banca_carga (banca, fecha_car);
ALTER TABLE cargos_varios ADD KEY IF NOT EXISTS cargos_varios_banca_carga (banca, fecha_car);
ALTER TABLE cargos_varios_rec ADD KEY IF NOT EXISTS cargos_varios_rec_banca_carga (banca, fecha_car);
