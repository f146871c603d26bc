-- Access rows of the bank accounts, the vendors' data, the report destinations
-- (db/routines/network/banco_cuenta.sql, b_datos_vendedores.sql, b_correo.sql) and the raffles
-- (db/routines/lotteries/rifas.sql): each writer needs the rights position of the menu entry that
-- reaches its form (80 "Cuentas Bancarias", 78 the vendors, 61 the destinations); the raffles,
-- which no menu entry reaches, need 24, the lottery catalogue's.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('banco_cuenta_mant',  'consola', '80', ''),
  ('b_datos_vendedores', 'consola', '78', ''),
  ('b_correo_nuv',       'consola', '61', ''),
  ('b_correo_eli',       'consola', '61', ''),
  ('rifa_nueva',         'consola', '24', '');
