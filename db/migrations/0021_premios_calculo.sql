-- The winning lines of one settlement while b_premiun works: one row per winning line (paid or not)
-- with what its prize row would carry. A settlement writes its rows under its own connection id,
-- deletes what an interrupted one of the same id left, and deletes its own before it ends. It lets
-- the settlement price the lines once and then write the prize rows, count the paid rows whose line
-- no longer wins, and name the agencies whose history a late result changes.
-- A MEMORY table: locked as a whole for the statement that settles, so two settlements never wait on
-- each other's row gaps in it (they run one after the other), and nothing of it is kept or
-- replicated.
CREATE TABLE IF NOT EXISTS premios_calculo (
  conexion    BIGINT UNSIGNED NOT NULL,
  id_ren      BIGINT UNSIGNED NOT NULL,
  fecha       DATE          NOT NULL,
  codigo_age  VARCHAR(10)   NOT NULL,
  codigo_ban  VARCHAR(10)   NOT NULL,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  cod_loteria VARCHAR(40)   NOT NULL,
  numero      VARCHAR(20)   NOT NULL,
  signo       VARCHAR(20)   NOT NULL DEFAULT '',
  cliente     VARCHAR(100)  NOT NULL DEFAULT '',
  monto       DECIMAL(14,2) NOT NULL DEFAULT 0,
  factor      DECIMAL(14,4) NOT NULL DEFAULT 0,
  tipo        SMALLINT      NOT NULL,
  PRIMARY KEY (conexion, id_ren)
) ENGINE=MEMORY;
