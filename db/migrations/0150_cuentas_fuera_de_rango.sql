-- The codes whose day rows the day close or a day open could not recompute because a figure would leave
-- the rows' DECIMAL(14,2) (a balance carried past 999,999,999,999.99, say). The close goes on with every
-- other code, logs the code here and in the audit trail, and leaves that code's rows as they were from
-- `desde` on. The next recomputation of the code (any charge, deletion or close) starts from `desde` and,
-- once it fits, removes the row. Only the accounts' routines write it (db/routines/accounts/acc_recalc.sql).
CREATE TABLE IF NOT EXISTS acc_fuera_rango (
  cod        VARCHAR(10)  NOT NULL PRIMARY KEY,
  desde      DATE         NOT NULL,
  detectado  DATETIME     NOT NULL,
  error      VARCHAR(200) NOT NULL DEFAULT ''
) ENGINE=InnoDB;
