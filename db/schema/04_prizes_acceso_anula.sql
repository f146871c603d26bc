-- The access row of the ticket annulment (db/schema/01_core_rutinas.sql empties the list and loads
-- first): anularb is reached from "Anular Ticket" and the ticket detail, right 12. ticket_est_lot only
-- reads and the console may ask it.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('anularb', 'consola', '12', '');
