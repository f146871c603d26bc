-- Who may run each routine that writes, and which routines and data the console never reaches.
--
-- b_rutinas_acceso: one row per routine that writes (and per internal routine). acceso says who runs it:
--   'consola'  a console connection with a live session (b_sesion_presenta / b_ent_ban) whose user holds
--              one of the rights positions in `derechos` ("37,33": either; the routine passes the one its
--              arguments select; "0": any signed-in user). The routine's first statement is
--              CALL b_sesion_exige('<routine>', <position>) (b_sesion_ok in a function).
--   'ingreso'  the sign-in and the session calls themselves: they run without a session.
--   'cuenta'   run without a console session, only by the database account named in `cuenta`
--              (the terminals' own account); the routine starts with the same check.
--   'evento'   run only by the server's event scheduler (no account can sign in as it), for the event
--              named in `cuenta`, which must exist in this database.
--   'interna'  reached only from other routines: the console's account may not execute it.
-- A writing routine that is not listed here is refused to every caller, and the test of the routines
-- fails. Every change that adds a writing or internal routine adds its row here. A routine writes its
-- audit row with b_auditar (aud is the console's own call and needs a console session). A view over a
-- private table or column is listed in b_privados too (a view reads with its definer's rights).
--
-- b_privados: tables ('tabla') and columns ('tabla.columna') the console's account may not SELECT;
-- only routines that run with their definer's rights read them. Every other table, view and routine
-- of the database is granted to the console's account by b_permisos_consola() after every load.

CREATE TABLE IF NOT EXISTS b_rutinas_acceso (
  rutina   VARCHAR(64)  NOT NULL PRIMARY KEY,
  acceso   VARCHAR(10)  NOT NULL,                 -- 'consola', 'ingreso', 'cuenta', 'evento', 'interna'
  derechos VARCHAR(100) NOT NULL DEFAULT '',      -- rights positions joined by ",", for 'consola'
  cuenta   VARCHAR(80)  NOT NULL DEFAULT '',      -- the account ('cuenta') or event ('evento') allowed
  CONSTRAINT b_rutinas_acceso_tipo
    CHECK (acceso = 'consola' OR acceso = 'ingreso' OR acceso = 'cuenta' OR acceso = 'evento' OR acceso = 'interna')
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_privados (
  objeto VARCHAR(130) NOT NULL PRIMARY KEY        -- 'tabla' or 'tabla.columna'
) ENGINE=InnoDB;

-- The lists are this file's: loading it again puts them back as written here.
DELETE FROM b_rutinas_acceso;
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  -- sign-in and sessions
  ('b_ent_ban',          'ingreso', '', ''),
  ('b_sesion_presenta',  'ingreso', '', ''),
  ('b_sesion_fin',       'ingreso', '', ''),
  -- console users: head bank's users (37) or sub-banks' users (33); own password (any user)
  ('Ussban',             'consola', '37,33', ''),
  ('dusuban',            'consola', '37,33', ''),
  ('b_usu_cam',          'consola', '0', ''),
  -- audit trail and keep-alive poll of any signed-in console
  ('aud',                'consola', '0', ''),
  ('b_vivo',             'consola', '0', ''),
  -- internal
  ('b_auditar',          'interna', '', ''),
  ('b_rechazo',          'interna', '', ''),
  ('b_bloqueo',          'interna', '', ''),
  ('b_bloqueo_turno',    'interna', '', ''),
  ('b_rechazo_auditar',  'interna', '', ''),
  ('b_identidad',        'interna', '', ''),
  ('b_identidad_agencia', 'interna', '', ''),
  ('b_identidad_nombra', 'interna', '', ''),
  ('b_arbol_rehacer',    'interna', '', ''),
  ('b_clave_digest',     'interna', '', ''),
  ('b_clave_hash',       'interna', '', ''),
  ('b_clave_ok',         'interna', '', ''),
  ('b_clave_vueltas',    'interna', '', ''),
  ('b_cfg_entero',       'interna', '', ''),
  ('b_conexion_consola', 'interna', '', ''),
  ('b_reloj_ajeno',      'interna', '', ''),
  ('b_sesion_id',        'interna', '', ''),
  ('b_sesion_uso',       'interna', '', ''),
  ('b_sesion_olvidable', 'interna', '', ''),
  ('b_sesion_usuario',   'interna', '', ''),
  ('b_sesion_banca',     'interna', '', ''),
  ('b_sesion_vincular',  'interna', '', ''),
  ('b_sesion_abrir',     'interna', '', ''),
  ('b_sesion_ok',        'interna', '', ''),
  ('b_sesion_estado',    'interna', '', ''),
  ('b_sesion_exige',     'interna', '', ''),
  ('b_sesion_rechazo',   'interna', '', ''),
  ('b_ingreso_falla',    'interna', '', ''),
  ('b_permisos_consola', 'interna', '', ''),
  ('b_vigia',            'interna', '', ''),
  ('b_vigia_terminar',   'interna', '', ''),
  ('b_vigia_marcar',     'interna', '', ''),
  ('b_vigia_desmarcar',  'interna', '', ''),
  ('b_ident',            'interna', '', '');

DELETE FROM b_privados;
INSERT INTO b_privados (objeto) VALUES
  ('usuarios_banca.clave_ban'),
  ('instalaciones'),
  ('b_receptores.identificador'),
  ('b_sesiones'),
  ('b_sesion_conexiones'),
  ('b_vigia_marcas'),
  ('b_ingreso_fallos'),
  ('b_rutinas_acceso'),
  ('b_privados');
