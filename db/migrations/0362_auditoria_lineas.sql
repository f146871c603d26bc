-- The lines a closing of an other system's day audits one by one (each line it left out, each line
-- whose formulas divided by zero), kept under the closing's one row of auditoria: a closing at the
-- left-out bound writes its 200,000 lines here, a table without an auto-increment column, so that no
-- writer of auditoria waits for them (a bulk insert into a table with one holds the table's
-- auto-increment lock to the end of its statement, and a closing is one statement). n is the line's
-- place in the closing's list; operacion reads as a row of auditoria would.
CREATE TABLE IF NOT EXISTS auditoria_lineas (
  id_auditoria BIGINT UNSIGNED NOT NULL,
  n            INT UNSIGNED    NOT NULL,
  operacion    VARCHAR(1000)   NOT NULL,
  PRIMARY KEY (id_auditoria, n)
) ENGINE=InnoDB;

-- The audit as an auditor reads it: every row of auditoria (n 0) and, after each closing's row, its
-- lines (n 1, 2, ...) with that row's date, hour, origin, bank and user.
CREATE OR REPLACE VIEW auditoria_completa AS
  SELECT a.id, CAST(0 AS UNSIGNED) AS n, a.fecha, a.hora, a.iporigen, a.banca, a.usuario, a.operacion FROM auditoria a
  UNION ALL
  SELECT a.id, l.n, a.fecha, a.hora, a.iporigen, a.banca, a.usuario, l.operacion
    FROM auditoria_lineas l JOIN auditoria a ON a.id = l.id_auditoria;

-- The left-out lines pending of one bank and day, whatever the session and system: the bound a bank's
-- imports of a day leave out is counted on it.
ALTER TABLE sistemas_lote_fuera ADD KEY IF NOT EXISTS sistemas_lote_fuera_banca (banca, fecha, acordada, sesion);
