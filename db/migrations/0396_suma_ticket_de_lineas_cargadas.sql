-- Every ticket number with lines of today or later has its row of sums (suma_ticket): the lines
-- another account than the terminals' loaded, which until now got their row only at a terminal's first
-- write of the ticket, get theirs here (the insert trigger counts such lines from now on).
INSERT IGNORE INTO suma_ticket (cod_agencia, nro_ticket, fecha, suma, gen)
SELECT cod_agencia, nro_ticket, MAX(fecha), SUM(IF(anulado = 'N' AND fecha >= CURDATE(), monto, 0)), UUID_SHORT()
  FROM ren_tickets WHERE fecha >= CURDATE() GROUP BY cod_agencia, nro_ticket;
