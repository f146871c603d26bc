-- The access rows of the installations' accounts (db/schema/01_core_rutinas.sql empties the lists and
-- loads first): the routines that make and drop the accounts are the administrator's, executed by the
-- configuration service's own account and never by a console; their table is private.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_rol_consola',                'interna', '', ''),
  ('b_instalacion_cuenta',         'interna', '', ''),
  ('b_instalacion_cuentas_depura', 'interna', '', '');
INSERT INTO b_privados (objeto) VALUES
  ('b_instalacion_cuentas');
