-- The global sales report reads the sub-banks' history by parent (the first level below the bank) or by
-- sub-bank, over a range of days, summing the four amounts per sub-bank. Both indexes now carry the
-- lottery and the amounts, so the report is answered from the index alone, without a read of the
-- table's rows; the narrower indexes they replace were their prefixes.
ALTER TABLE historico_ganancias_rec
  ADD INDEX IF NOT EXISTS historico_ganancias_rec_padre_montos
    (cod_padre, fecha, cod_agencia, cod_loteria, brutas, netas, premios, utilidad),
  ADD INDEX IF NOT EXISTS historico_ganancias_rec_banca_montos
    (cod_agencia, fecha, cod_loteria, brutas, netas, premios, utilidad);
ALTER TABLE historico_ganancias_rec
  DROP INDEX IF EXISTS historico_ganancias_rec_padre,
  DROP INDEX IF EXISTS historico_ganancias_rec_banca;
