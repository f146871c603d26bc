-- b_tras_carga(): what a load (scripts/dbctl load, the tests' loader) runs once the schema, the
-- migrations and the routines are in: the work a migration left for routines newer than itself.
-- Internal; idempotent (with nothing left over it does nothing). First it keeps the line tables'
-- partitions (b_lineas_particiones, db/routines/sales/particiones.sql).
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_tras_carga()
  MODIFIES SQL DATA
BEGIN
  CALL b_lineas_particiones();
  CALL b_historia_pendiente();
  CALL b_monitoreo_pendiente();
END$$

DELIMITER ;
