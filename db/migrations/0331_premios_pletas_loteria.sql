-- The settlement of an animal draw reads a base lottery's pleta lines at a time from its working table.
ALTER TABLE premios_pletas ADD INDEX IF NOT EXISTS premios_pletas_loteria (conexion, cod_loteria);
