-- The monitor's page of the whole bank is the top of today's totals by sum: read in that order from a
-- key and stopped at the page's last row, not sorted from every group of the day.
ALTER TABLE mon_total ADD KEY IF NOT EXISTS mon_total_orden (fecha, mt DESC, cod_loteria, numero, signo);
