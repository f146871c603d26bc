-- The lines a batch leaves out, by their row in the file: the closing audits them a thousand at a time
-- in that order, each time reading only the next thousand.
ALTER TABLE sistemas_lote_fuera ADD KEY IF NOT EXISTS sistemas_lote_fuera_fila (sesion, id_sistema, fecha, banca, acordada, fila);
