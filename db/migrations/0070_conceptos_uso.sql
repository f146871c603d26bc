-- The deletion of a charge concept asks whether a various charge still names it: an index on the
-- concept of each table of charges, so the question reads no charge.
CREATE INDEX IF NOT EXISTS cargos_varios_tipo ON cargos_varios (tipo_car);
CREATE INDEX IF NOT EXISTS cargos_varios_rec_tipo ON cargos_varios_rec (tipo_car);
