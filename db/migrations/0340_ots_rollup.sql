-- The rolled-up rows of an other system's day as a closing or a deletion derives them again, one
-- connection's rows under its id (a table of the schema, as ots_delta and ots_sumas_banca are: the
-- closing is a function). Every sub-bank with lines below it gets its row from every line of its
-- sub-tree, whoever closed them; the closing then compares them with the stored rows and writes, and
-- posts again, only those that changed (estado 'N'), removes those no longer derived ('B'), and leaves
-- the others ('S'). Sums are wider than an amount: a sub-bank whose sums leave an amount's range (or
-- whose child's do) is set aside ('F' when it had no row). Emptied by the closing that wrote them.
CREATE TABLE IF NOT EXISTS ots_rollup (
  conexion       BIGINT UNSIGNED  NOT NULL,
  cod_agencia    VARCHAR(10)      NOT NULL,
  cod_padre      VARCHAR(10)      NOT NULL DEFAULT '',
  niv_ban        TINYINT UNSIGNED NOT NULL DEFAULT 1,
  ventas         DECIMAL(20,2)    NOT NULL DEFAULT 0,
  comision       DECIMAL(20,2)    NOT NULL DEFAULT 0,
  premios        DECIMAL(20,2)    NOT NULL DEFAULT 0,
  utilidad       DECIMAL(20,2)    NOT NULL DEFAULT 0,
  utilidad_total DECIMAL(20,2)    NOT NULL DEFAULT 0,
  error_formula  TINYINT UNSIGNED NOT NULL DEFAULT 0,
  fuera          TINYINT UNSIGNED NOT NULL DEFAULT 0,   -- its sums, or a child's, leave an amount's range
  propio         TINYINT UNSIGNED NOT NULL DEFAULT 0,   -- its own sums do (a child's fit)
  posteable      TINYINT UNSIGNED NOT NULL DEFAULT 0,   -- lies strictly below the system's owner
  monto          DECIMAL(20,2)    NULL,                 -- the posting it calls for (posteable rows)
  id_viejo       BIGINT UNSIGNED  NULL,                 -- the stored row's posting
  estado         CHAR(1)          NOT NULL DEFAULT 'N',
  PRIMARY KEY (conexion, cod_agencia)
) ENGINE=InnoDB;
