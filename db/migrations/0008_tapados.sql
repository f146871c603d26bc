-- Blocked numbers ("tapados"): numbers a sub-bank or its agencies may sell only up to a share of their
-- usual limit on some lotteries. One row per entry, written only through b_tapados, b_tapados_borrar
-- and Rcom02 (routines/lotteries/tapados.sql) and by the sale side's generated entries.
--
--   cod_banca    the sub-bank the entry applies to, '0001' the whole bank
--   cod_loteria  a lottery code (codigo_lot), or 'TN' / 'TS' for every lottery without / with sign,
--                those added later included
--   numero       the number pattern: 'N' + number, 'P' + its digits in ascending order, 'S' +
--                the series' digits, 'H' + first number + 'al' + last number
--   tope         the share of the limit still on sale, a percentage (0 blocks the number entirely)
--   tipo         'MR' / 'MA' manual entries for the sub-banks / the agencies, kept until deleted;
--                'G...' entries the sale side generates for their day (fecha), listed by the monitor
--   fecha        the day the entry was written (or last changed)
--
-- An entry is kept once: writing the same (cod_banca, cod_loteria, numero, tipo) again changes it.
CREATE TABLE IF NOT EXISTS tapados2 (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_banca   VARCHAR(10)  NOT NULL,
  cod_loteria VARCHAR(40)  NOT NULL,
  numero      VARCHAR(12)  NOT NULL,
  tope        DECIMAL(6,2) NOT NULL DEFAULT 0,
  tipo        VARCHAR(2)   NOT NULL,
  fecha       DATE         NOT NULL,
  UNIQUE KEY tapados2_entrada (cod_banca, cod_loteria, numero, tipo),
  KEY tapados2_loteria (cod_loteria, tipo)
) ENGINE=InnoDB;
