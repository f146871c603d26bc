-- The running sum of each ticket's valid lines in ren_tickets (anulado 'N'), the one the terminals'
-- rule holds to the ticket's total (db/routines/prizes/terminal_reglas.sql). The line triggers keep
-- it in the writer's transaction and change it by UPDATE, which reads the latest committed row: a
-- writer whose transaction began before another's lines were committed still counts them (a plain
-- read of the lines would give it its older snapshot). A terminal's first write of a ticket makes its
-- row; every account's later change or removal of a line of today or later moves an existing row. The terminals'
-- account holds no grant on it. Rows of days before today are dropped by the monitor's fold.
CREATE TABLE IF NOT EXISTS suma_ticket (
  cod_agencia VARCHAR(10)     NOT NULL,
  nro_ticket  BIGINT UNSIGNED NOT NULL,
  fecha       DATE            NOT NULL,
  suma        DECIMAL(20,2)   NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_agencia, nro_ticket),
  KEY suma_ticket_fecha (fecha)
) ENGINE=InnoDB;

-- The tickets of the lines there now (ren_tickets holds the days not closed yet).
INSERT IGNORE INTO suma_ticket (cod_agencia, nro_ticket, fecha, suma)
SELECT cod_agencia, nro_ticket, MIN(fecha), SUM(IF(anulado = 'N', monto, 0))
  FROM ren_tickets GROUP BY cod_agencia, nro_ticket;
