-- The checks of what the terminals' account may write (db/routines/prizes/terminal_reglas.sql): run
-- only inside its triggers, never by the console.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_linea_cerrada',        'interna', '', ''),
  ('b_terminal_linea_nueva', 'interna', '', '');
