-- The checks of what the terminals' account may write (db/routines/prizes/terminal_reglas.sql), one rule
-- per table it may write: run only inside its triggers, never by the console.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_linea_cerrada',        'interna', '', ''),
  ('b_terminal_linea_nueva', 'interna', '', ''),
  ('b_terminal_tickets',     'interna', '', ''),
  ('b_terminal_ren_tickets', 'interna', '', ''),
  ('b_terminal_ticket_lineas', 'interna', '', ''),
  ('b_terminal_agencia',     'interna', '', ''),
  ('b_suma_ticket_abrir',    'interna', '', ''),
  ('b_suma_ticket_mover',    'interna', '', ''),
  ('b_suma_ticket_cargar',   'interna', '', ''),
  ('b_suma_ticket_vista',    'interna', '', ''),
  ('b_terminal_historico_ren_tickets', 'interna', '', ''),
  ('b_terminal_premios_agencia', 'interna', '', ''),
  ('b_terminal_age_conexiones', 'interna', '', '');
