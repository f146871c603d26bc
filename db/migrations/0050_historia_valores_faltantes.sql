-- History built while a sub-bank or an agency lacked a value row of its own took zeros where the row
-- its ancestors hold applies (db/routines/lotteries/valores_vigentes.sql). The rebuild needs this
-- load's routines, so the migration only records from which day the history is to be looked at; the
-- load runs b_tras_carga() once the routines are in, which rebuilds the affected days and empties this.
CREATE TABLE IF NOT EXISTS historia_pendiente (
  desde DATE NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

INSERT IGNORE INTO historia_pendiente (desde)
  SELECT MIN(fecha) FROM cierre_dia HAVING MIN(fecha) IS NOT NULL;
