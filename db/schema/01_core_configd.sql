-- What the configuration service needs in the installations table beyond its first columns, added
-- so that loading this file again, or into a database made before, is harmless.
-- origen: the address the service saw the machine connect from (never the machine's own claim,
-- which is ip); pending registrations are limited per origen and hour, and expire after a while.
ALTER TABLE instalaciones
  ADD COLUMN IF NOT EXISTS origen VARCHAR(45) NOT NULL DEFAULT '' AFTER ip,
  ADD INDEX IF NOT EXISTS instalaciones_estado (estado, creado),
  ADD INDEX IF NOT EXISTS instalaciones_origen (origen, creado);
