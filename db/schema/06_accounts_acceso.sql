-- Access rows of the accounts' writers (db/routines/accounts/). The various charges and their deletes
-- carry no token (cargo_var, cargo_var_rec, b_pagos_envios_rec) and the deletes no caller at all: the
-- session supplies the caller, the right it holds and its bank's scope. A charge is reached from two menu
-- entries, so either right serves ("43,44" agencies, "49,50" sub-banks).
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_pago_envio_age',   'consola', '44', ''),
  ('b_pagos_envios_rec', 'consola', '50', ''),
  ('cargo_var',          'consola', '43,44', ''),
  ('cargo_var_rec',      'consola', '49,50', ''),
  ('borracarvar',        'consola', '43', ''),
  ('borracarvar_rec',    'consola', '49', ''),
  ('acc_recalc',         'interna', '', ''),
  ('acc_recalc_dias',    'interna', '', ''),
  ('acc_recalc_rango',   'interna', '', ''),
  ('acc_recalc_codigo',  'interna', '', ''),
  ('acc_pago_rec',       'interna', '', ''),
  ('acc_reintentar',     'interna', '', ''),
  ('acc_hacia_rango',    'interna', '', ''),
  ('acc_recalc_escritor', 'interna', '', ''),
  ('acc_por_venir',      'interna', '', ''),
  ('acc_margen_error',   'interna', '', ''),
  ('acc_margen_texto',   'interna', '', ''),
  ('acc_fuera_congelar', 'interna', '', ''),
  ('acc_recalc_aislado', 'interna', '', ''),
  ('acc_recalc_uno',     'interna', '', ''),
  ('acc_recalc_todos',   'interna', '', ''),
  ('acc_filas_fuera',    'interna', '', ''),
  ('acc_recalc_red',     'interna', '', ''),
  ('acc_bloquear_red',   'interna', '', ''),
  ('acc_red',            'interna', '', ''),
  ('acc_bloquear',       'interna', '', ''),
  ('acc_abrir_dias',     'interna', '', ''),
  ('acc_monto',          'interna', '', ''),
  ('acc_validar',        'interna', '', ''),
  ('acc_dia_error',      'interna', '', ''),
  ('acc_rango_texto',    'interna', '', ''),
  ('acc_pago_rango_error', 'interna', '', ''),
  ('acc_fuera_dia_error', 'interna', '', ''),
  ('acc_pago_error',     'interna', '', ''),
  ('acc_texto_error',    'interna', '', ''),
  ('acc_concepto_ofrecido', 'interna', '', ''),
  ('acc_concepto_tomar',    'interna', '', ''),
  ('acc_cargo',          'interna', '', ''),
  ('acc_borra_cargo',    'interna', '', ''),
  ('acc_con_historia',   'interna', '', ''),
  ('acc_escritura_error', 'interna', '', ''),
  ('acc_banca_superior', 'interna', '', ''),
  ('acc_quien_texto',    'interna', '', '');
-- Loans and fixed charges (db/routines/accounts/prestamos.sql): the loans' list and operations under the
-- agencies' (39) or the sub-banks' (48) entry; AgrCarAge and EliCarAge name no caller: the session
-- supplies it, its right (40, 41) and its bank's scope, in which the agency must lie.
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('bl_prestamos',      'consola', '39,48', ''),
  ('bl_prestamo_ope',   'consola', '39,48', ''),
  ('AgrCarAge',         'consola', '40', ''),
  ('EliCarAge',         'consola', '41', ''),
  ('acc_postear_dia',   'interna', '', ''),
  ('acc_mascara',       'interna', '', ''),
  ('acc_mascara_texto', 'interna', '', '');
