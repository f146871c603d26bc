-- What a closing of many codes takes off their accounts (ots_delta) in a table of the schema, keyed by
-- the connection, in place of a temporary MEMORY table the closing made. The closing is a function:
-- a temporary table made, or a MEMORY table written, inside its transaction made the rollback of a
-- set-aside's savepoint a statement of the binary log, written before the statement's rows were closed,
-- and a replica's reader stopped there. Such closings run one at a time (they hold every code's row).
CREATE TABLE IF NOT EXISTS ots_delta (
  conexion BIGINT UNSIGNED NOT NULL,
  clase    CHAR(1)       NOT NULL,
  cod      VARCHAR(10)   NOT NULL,
  delta    DECIMAL(16,2) DEFAULT 0,
  PRIMARY KEY (conexion, clase, cod)
) ENGINE=InnoDB;
