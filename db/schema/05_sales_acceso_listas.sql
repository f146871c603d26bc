-- Access rows of the lists of plays: the control code of a printed general list needs right 2
-- ("Lista General").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('valilist', 'consola', '2', '');
