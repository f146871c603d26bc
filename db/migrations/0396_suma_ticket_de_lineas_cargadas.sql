-- Every ticket number with lines of today or later (by the bank's clock, as hoy() reads it) has its row
-- of sums (suma_ticket), equal to its valid lines of today or later: lines another account than the
-- terminals' loaded were counted only at a terminal's first write of their ticket, and not at all when
-- the row was there already (the lines' insert trigger counts them from now on).
SET @m0396_hoy = COALESCE((SELECT CAST(valor AS DATE) FROM cfg_banca WHERE clave = 'reloj_fecha'), CURDATE());
INSERT IGNORE INTO suma_ticket (cod_agencia, nro_ticket, fecha, suma, gen)
SELECT cod_agencia, nro_ticket, MAX(fecha), SUM(IF(anulado = 'N', monto, 0)), UUID_SHORT()
  FROM ren_tickets WHERE fecha >= @m0396_hoy GROUP BY cod_agencia, nro_ticket;
UPDATE suma_ticket s
  JOIN (SELECT cod_agencia, nro_ticket, SUM(IF(anulado = 'N', monto, 0)) AS suma
          FROM ren_tickets WHERE fecha >= @m0396_hoy GROUP BY cod_agencia, nro_ticket) l
    ON l.cod_agencia = s.cod_agencia AND l.nro_ticket = s.nro_ticket
   SET s.suma = l.suma, s.version = s.version + 1
 WHERE s.suma <> l.suma;
SET @m0396_hoy = NULL;
