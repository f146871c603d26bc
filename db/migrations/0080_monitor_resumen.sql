-- The running totals of the live monitor: per day, lottery, number, sign and agency, the counted
-- straight plays of ren_tickets (valid, neither the line nor its ticket annulled, tipo 1, 2, 3, 8, 9,
-- 10, 11, 15): their sum, count, sum of squares and the largest line (the first written on a tie).
-- The triggers of ren_tickets and tickets keep it in the same transaction as each write
-- (db/routines/sales/monitor_resumen.sql); the day close drops the closed day's rows with its lines.
CREATE TABLE IF NOT EXISTS monitor_resumen (
  fecha       DATE            NOT NULL,
  cod_loteria VARCHAR(40)     NOT NULL,
  numero      VARCHAR(20)     NOT NULL,
  signo       VARCHAR(20)     NOT NULL,
  cod_agencia VARCHAR(10)     NOT NULL,
  cifras      TINYINT         NULL,
  mt          DECIMAL(22,2)   NOT NULL,
  cuenta      INT             NOT NULL,
  m2          DECIMAL(34,4)   NOT NULL,
  maxm        DECIMAL(14,2)   NOT NULL,
  id_max      BIGINT UNSIGNED NOT NULL,
  PRIMARY KEY (fecha, cod_loteria, numero, signo, cod_agencia),
  KEY monitor_resumen_agencia (cod_agencia, fecha)
) ENGINE=InnoDB;

-- The lines already stored (a database loaded before the totals existed).
INSERT IGNORE INTO monitor_resumen (fecha, cod_loteria, numero, signo, cod_agencia, cifras, mt, cuenta, m2, maxm, id_max)
  SELECT r.fecha, r.cod_loteria, r.numero, r.signo, r.cod_agencia, MAX(r.cifras), SUM(r.monto), COUNT(*),
         SUM(r.monto * r.monto), MAX(r.monto),
         CAST(MAX(r.monto) * 100000000000000000000 - MAX(r.monto * 100000000000000000000 - r.id_ren) AS UNSIGNED)
    FROM ren_tickets r
    JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket AND t.anulado = 'N'
   WHERE r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
   GROUP BY r.fecha, r.cod_loteria, r.numero, r.signo, r.cod_agencia;
