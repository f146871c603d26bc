-- The value checks of a few tables are written as chains of comparisons instead of "IN (...)" lists:
-- the server in use can free the list of an IN check twice when a table is emptied (TRUNCATE) while
-- other sessions use it, and then stops. The accepted values are unchanged.
ALTER TABLE b_rutinas_acceso DROP CONSTRAINT IF EXISTS b_rutinas_acceso_tipo;
ALTER TABLE b_rutinas_acceso ADD CONSTRAINT b_rutinas_acceso_tipo
  CHECK (acceso = 'consola' OR acceso = 'ingreso' OR acceso = 'cuenta' OR acceso = 'evento' OR acceso = 'interna');

ALTER TABLE porcentaje_agencia DROP CONSTRAINT IF EXISTS porcentaje_agencia_estado;
ALTER TABLE porcentaje_agencia ADD CONSTRAINT porcentaje_agencia_estado CHECK (estado_lot = 'A' OR estado_lot = 'D');

ALTER TABLE porcentaje_receptor DROP CONSTRAINT IF EXISTS porcentaje_receptor_estado;
ALTER TABLE porcentaje_receptor ADD CONSTRAINT porcentaje_receptor_estado CHECK (estado_lot = 'A' OR estado_lot = 'D');

ALTER TABLE tickets DROP CONSTRAINT IF EXISTS tickets_anulado;
ALTER TABLE tickets ADD CONSTRAINT tickets_anulado CHECK (anulado = 'N' OR anulado = 'S' OR anulado = 'X');
ALTER TABLE tickets DROP CONSTRAINT IF EXISTS tickets_tipo_equipo;
ALTER TABLE tickets ADD CONSTRAINT tickets_tipo_equipo
  CHECK (tipo_equipo = 'Taquilla' OR tipo_equipo = 'Maquinita' OR tipo_equipo = 'Celular' OR tipo_equipo = 'Tablet');

ALTER TABLE premios_agencia DROP CONSTRAINT IF EXISTS premios_agencia_estado;
ALTER TABLE premios_agencia ADD CONSTRAINT premios_agencia_estado CHECK (estado = 'N' OR estado = 'C');
