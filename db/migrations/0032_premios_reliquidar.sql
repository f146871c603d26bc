-- The prize rows a re-settlement (rpremage) keeps aside while it settles a day's draws again: the
-- unpaid rows of the agencies outside its scope, put back as they were once the draws are settled, so
-- only the scope's rows follow the current factors. Rows are written under the connection's id and
-- deleted by the same call before its day's transaction ends.
CREATE TABLE IF NOT EXISTS premios_reliquidar (
  conexion    BIGINT UNSIGNED NOT NULL,
  id_premio   BIGINT UNSIGNED NOT NULL,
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
  valor_pre   DECIMAL(14,2) NOT NULL DEFAULT 0,
  estado      CHAR(1)       NOT NULL DEFAULT 'N',
  fecha_pago  DATE          NULL,
  factor      DECIMAL(14,4) NOT NULL DEFAULT 0,
  tipo        SMALLINT      NOT NULL,
  PRIMARY KEY (conexion, id_premio)
) ENGINE=InnoDB;
