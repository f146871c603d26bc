-- The deletion of a charge concept asks whether a various charge still names it: a key on the concept
-- (and day) of each table of charges, so the question reads no charge. The same keys the other
-- systems' postings use, under the same names, so either change may come first.
ALTER TABLE cargos_varios ADD KEY IF NOT EXISTS cargos_varios_tipo (tipo_car, fecha);
ALTER TABLE cargos_varios_rec ADD KEY IF NOT EXISTS cargos_varios_rec_tipo (tipo_car, fecha);
