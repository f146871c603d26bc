-- The gain share each sub-bank's rolled-up row of an other system's day was priced with, kept when the
-- row goes with a deletion: a later closing of that day by a bank that may not change the sub-bank's
-- parameters (the sub-bank itself, one below it or a sibling) prices the row again with this share, so
-- no bank below re-prices a closed day by deleting it and closing it again after a parameter change.
-- Replaced only by a closing of a bank strictly above the sub-bank. -1: no parameters of its own (its
-- children's figures summed).
CREATE TABLE IF NOT EXISTS ots_precio (
  id_sistema  INT UNSIGNED  NOT NULL,
  fecha       DATE          NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  gan         DECIMAL(6,2)  NOT NULL,
  PRIMARY KEY (id_sistema, fecha, cod_agencia)
) ENGINE=InnoDB;

INSERT IGNORE INTO ots_precio (id_sistema, fecha, cod_agencia, gan)
SELECT id_sistema, fecha, cod_agencia, gan_cierre FROM historico_sistemas_rec
 WHERE origen = 'R' AND gan_cierre IS NOT NULL;
