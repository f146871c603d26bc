-- The bank's own expenses: the concept tree of each bank and the expenses booked under its final
-- concepts. Only the routines of db/routines/expenses/ write them; expenses never enter an account.

-- Concepts: id is unique over all banks; id_pad 0 at the top; tipo '0' grouping, '1' final.
CREATE TABLE IF NOT EXISTS gastos_concepto (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  banca       VARCHAR(10)  NOT NULL,
  id_pad      INT UNSIGNED NOT NULL DEFAULT 0,
  tipo        CHAR(1)      NOT NULL DEFAULT '0',
  KEY gastos_concepto_banca (banca, id),
  KEY gastos_concepto_padre (id_pad),
  CONSTRAINT gastos_concepto_tipo CHECK (tipo >= '0' AND tipo <= '1')
) ENGINE=InnoDB;

-- Expenses. A reversal is a row with the negated amount that names in id_revierte the expense it
-- cancels; an expense has at most one reversal. est is the conciliation state (P, C, V) and fecha_est
-- the day it was last set.
CREATE TABLE IF NOT EXISTS gastosgene (
  id          BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fecha       DATE          NOT NULL,
  fechah      DATETIME      NOT NULL,
  descripcion VARCHAR(200)  NOT NULL DEFAULT '',
  monto       DECIMAL(14,2) NOT NULL,
  tip_gas     INT UNSIGNED  NOT NULL,
  est         CHAR(1)       NOT NULL DEFAULT 'P',
  fecha_est   DATE          NULL,
  codigo_ban  VARCHAR(10)   NOT NULL,
  gasto_data  TEXT          NOT NULL,
  id_revierte BIGINT UNSIGNED NULL,
  UNIQUE KEY gastosgene_revierte (id_revierte),
  KEY gastosgene_banca (codigo_ban, fecha),
  KEY gastosgene_concepto (tip_gas),
  CONSTRAINT gastosgene_est CHECK (est = 'P' OR est = 'C' OR est = 'V'),
  CONSTRAINT gastosgene_data CHECK (JSON_VALID(gasto_data))
) ENGINE=InnoDB;
