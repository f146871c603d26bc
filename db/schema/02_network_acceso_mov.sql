-- Access rows of the mobile users' and devices' routines (db/routines/network/b_cel_*.sql): both need
-- right 72 ("Dispositivos Moviles"); the users' passwords are private.
INSERT INTO b_privados (objeto) VALUES
  ('b_cel_usu_claves');

INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_cel_usuarios',    'consola', '72', ''),
  ('b_cel_dispositivo', 'consola', '72', '');
