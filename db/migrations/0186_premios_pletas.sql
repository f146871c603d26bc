-- The settlement's working table of pleta lines: an animal draw settles the pletas of its whole
-- product, and its statement reads those lines (tens of thousands late in the day) once into this
-- table instead of once for each use. Like premios_calculo: Aria, one connection's rows under its
-- id, emptied by the settlement that wrote them.
CREATE TABLE IF NOT EXISTS premios_pletas (
  conexion    BIGINT UNSIGNED NOT NULL,
  id_ren      BIGINT UNSIGNED NOT NULL,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  cod_agencia VARCHAR(10)   NOT NULL,
  cod_loteria VARCHAR(40)   NOT NULL,
  numero      VARCHAR(20)   NOT NULL,
  signo       VARCHAR(20)   NOT NULL DEFAULT '',
  monto       DECIMAL(14,2) NOT NULL DEFAULT 0,
  tipo        SMALLINT      NOT NULL,
  PRIMARY KEY (conexion, id_ren)
) ENGINE=Aria;
