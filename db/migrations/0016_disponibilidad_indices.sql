-- The availability of a number sums today's counted lines of one number of one lottery, at the bank,
-- at a sub-tree of agencies and at one agency (routines/lotteries/disponibilidad.sql). This index
-- answers each of those sums from the index alone: the lottery, the number and the day first, then
-- what the sums filter on and add up.
ALTER TABLE ren_tickets
  ADD INDEX IF NOT EXISTS ren_tickets_dispo (cod_loteria, numero, fecha, anulado, signo, cod_agencia, monto);
