-- A closing's sums of the day's agency rows by their sub-bank, one connection's rows under its id: the
-- roll-up reads them once instead of every agency row at each level of the tree. Emptied by the
-- closing that wrote them.
CREATE TABLE IF NOT EXISTS ots_sumas_banca (
  conexion       BIGINT UNSIGNED  NOT NULL,
  cod_banca      VARCHAR(10)      NOT NULL,
  ventas         DECIMAL(20,2)    NOT NULL,
  comision       DECIMAL(20,2)    NOT NULL,
  premios        DECIMAL(20,2)    NOT NULL,
  utilidad       DECIMAL(20,2)    NOT NULL,
  utilidad_total DECIMAL(20,2)    NOT NULL,
  error_formula  TINYINT UNSIGNED NOT NULL,
  PRIMARY KEY (conexion, cod_banca)
) ENGINE=InnoDB;

-- The postings of a system's day by code: the closing links each history row to its posting, and
-- takes the day's postings of its codes, through this index alone.
ALTER TABLE cargos_varios DROP INDEX IF EXISTS cargos_varios_tipo,
  ADD KEY IF NOT EXISTS cargos_varios_tipo_cod (tipo_car, fecha, cod_agencia);
ALTER TABLE cargos_varios_rec DROP INDEX IF EXISTS cargos_varios_rec_tipo,
  ADD KEY IF NOT EXISTS cargos_varios_rec_tipo_cod (tipo_car, fecha, cod_agencia);
