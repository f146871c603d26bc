-- The other systems' formulas, each read once: a formula text becomes the steps of a stack machine
-- (operands pushed into numbered registers, operators applied to the top ones) that the import runs
-- over all its lines at once, one statement per step. Keyed by the exact text; a text never changes
-- what it computes, so the rows are written once and never go stale.
CREATE TABLE IF NOT EXISTS ots_formula (
  id      INT UNSIGNED      NOT NULL AUTO_INCREMENT,
  formula VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  valida  TINYINT UNSIGNED  NOT NULL,
  pasos   SMALLINT UNSIGNED NOT NULL,
  regs    SMALLINT UNSIGNED NOT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ots_formula_texto (formula)
) ENGINE=InnoDB;

-- One step of formula id: op 'P' pushes the operand (var 1..9 C2..C10, 10 POR, 11 QUE, 12 GAN,
-- 13 VENTAS, 14 COMISION, 15 PREMIOS, 16 QUEDA; 0 the literal lit) into register reg; '~' negates
-- register reg; '+', '-', '*' and '/' leave in register reg the value of reg with reg + 1.
CREATE TABLE IF NOT EXISTS ots_formula_paso (
  id      INT UNSIGNED      NOT NULL,
  paso    SMALLINT UNSIGNED NOT NULL,
  op      CHAR(1) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  var     TINYINT UNSIGNED  NOT NULL DEFAULT 0,
  lit     DECIMAL(38,10)    NOT NULL DEFAULT 0,
  reg     SMALLINT UNSIGNED NOT NULL,
  PRIMARY KEY (id, paso)
) ENGINE=InnoDB;

-- A closing's change to the accounts of the codes it posts, one connection's rows under its id: the
-- posting of the day each code had before, subtracted, and the one it has now, added (NULL: the code
-- is recomputed whole). Emptied by the closing that wrote it; InnoDB, as Aria took seconds to take the
-- rows of a day of 50,000 codes.
CREATE TABLE IF NOT EXISTS ots_cuentas_delta (
  conexion BIGINT UNSIGNED NOT NULL,
  clase    CHAR(1)       NOT NULL,
  cod      VARCHAR(10)   NOT NULL,
  delta    DECIMAL(16,2)          DEFAULT 0,
  PRIMARY KEY (conexion, clase, cod)
) ENGINE=InnoDB;
