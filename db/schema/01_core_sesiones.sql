-- Sessions of the consoles, bound to database connections.
--
-- A successful sign-in (b_ent_ban) opens a session for the user, bank and installation token and binds
-- the calling connection to it; it also makes a secret that the console reads once on that connection
-- (b_sesion_secreto) and presents on every connection it opens later (b_sesion_presenta). Only the
-- SHA-256 digest of the secret is stored. A connection is bound by its CONNECTION_ID() together with a
-- random link value that only that connection holds, so a connection id that the server hands out again
-- (after a restart) never inherits a session.
-- The console's database account has no SELECT on any of these tables: only the session routines, which
-- run with their definer's rights, read them.
-- Use is recorded on the connection's row (b_sesion_conexiones.usado, migration 0300), never on the
-- session's row, which every session check of every connection reads: the session's last use is the
-- latest of b_sesiones.ultimo_uso (its sign-in) and its connections' usado.

CREATE TABLE IF NOT EXISTS b_sesiones (
  id         BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  secreto    CHAR(64) CHARACTER SET ascii NOT NULL,      -- SHA-256 hex of the session secret
  usuario    VARCHAR(30)  NOT NULL,
  codigo_ban VARCHAR(10)  NOT NULL,
  token      VARCHAR(64)  NOT NULL,
  creada     DATETIME     NOT NULL,
  ultimo_uso DATETIME     NOT NULL,                      -- the sign-in; later use is the connections'
  terminada  DATETIME     NULL,                          -- set at sign-out or program end
  UNIQUE KEY b_sesiones_secreto (secreto),
  KEY b_sesiones_uso (ultimo_uso)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS b_sesion_conexiones (
  conexion BIGINT UNSIGNED NOT NULL PRIMARY KEY,         -- CONNECTION_ID()
  vinculo  CHAR(64) CHARACTER SET ascii NOT NULL,        -- SHA-256 hex of the connection's link value
  sesion   BIGINT UNSIGNED NOT NULL,
  desde    DATETIME NOT NULL,
  KEY b_sesion_conexiones_sesion (sesion)
) ENGINE=InnoDB;

-- Failed sign-ins, per user of a bank ('u:<bank>/<user>') and per installation token ('t:<token>').
CREATE TABLE IF NOT EXISTS b_ingreso_fallos (
  clave    VARCHAR(120) NOT NULL PRIMARY KEY,
  fallos   INT          NOT NULL DEFAULT 0,
  desde    DATETIME     NOT NULL,                        -- first failure of the current window
  bloqueo  DATETIME     NULL                             -- refused until then
) ENGINE=InnoDB;

-- Settings (cfg_banca), with their values when unset: 'sesion_inactiva_min' (240) idle minutes before
-- a session expires; 'ingreso_fallos_usuario' (5) and 'ingreso_fallos_equipo' (20) failed sign-ins per
-- user and per installation within 'ingreso_bloqueo_min' (15) minutes before sign-ins are refused for
-- that many minutes; 'cuenta_consola_host' ('%') the host part of the installations' database accounts
-- (routines/core/cuentas.sql).

-- Beside the texts the console gives the audit call: the user and bank of the connection's session and
-- the connection's real address.
ALTER TABLE auditoria
  ADD COLUMN IF NOT EXISTS sesion_usuario VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sesion_banca   VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS ip_real        VARCHAR(60) NOT NULL DEFAULT '';
