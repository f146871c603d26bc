-- Sessions bound to the connection (tables in schema/01_core_sesiones.sql).
--
-- For the console:
--   b_ent_ban (ingreso.sql) opens a session on a successful sign-in and binds this connection to it.
--   b_sesion_secreto()          -> the new session's secret (64 hex characters), once, on the connection
--                                  that signed in; NULL on any other call.
--   b_sesion_presenta(secreto)  -> 1 when this connection is now bound to the live session of that
--                                  secret, else 0 (and the connection is left without a session).
--                                  Only a connection of an account holding the console role, over TLS.
--   b_sesion_fin()              ends the session of this connection (and of every connection bound to
--                                  it). Harmless without one.
-- Internal (the console may not execute them):
--   b_sesion_abrir(user, bank, token)  the part of the sign-in that opens and binds the session
--   b_sesion_id()               -> the live session bound to this connection, NULL when none
--   b_sesion_uso(sesion)        -> the session's last use
--   b_sesion_olvidable(id)      -> the next session after that id ended or unused for a day
--   b_sesion_usuario(), b_sesion_banca()  its user and bank ('' when none)
--   b_sesion_ok(routine, right) -> '' when this caller may run the routine with that rights position,
--                                  else the refusal text (for functions, which cannot roll back)
--   b_sesion_exige(routine, right)  the same check for procedures: refuses through b_rechazo
--   b_sesion_rechazo(routine, right) -> b_sesion_ok's answer, its refusal audited through
--                                  b_rechazo_auditar (identidad.sql): a function's first statement is
--                                  IF b_sesion_ok(...) <> '' THEN RETURN b_sesion_rechazo(...); END IF;
--   b_auditar(...)              the audit row itself (aud is the console's checked entry)
-- A session expires when it is ended and after 'sesion_inactiva_min' minutes without use. Its times
-- are the real clock's, never the fixable hoy()/ahora().
-- Use is recorded per connection (b_sesion_conexiones.usado), never on the session's row: every session
-- check reads that row, inside the caller's transaction and with a shared lock when the statement
-- writes, so the console's connections of one session that renewed it at once deadlocked. The
-- session's last use is the latest of its sign-in (b_sesiones.ultimo_uso) and its connections' usado.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_cfg_entero(p_clave VARCHAR(64), p_defecto INT) RETURNS INT
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT valor INTO v FROM cfg_banca WHERE clave = p_clave;
  RETURN IF(v REGEXP '^[0-9]{1,6}$', CAST(v AS UNSIGNED), p_defecto);
END$$

-- The session's last use: its sign-in or the latest use on any of its connections. Read as a plain
-- SELECT reads (SELECT ... INTO in a function of its own, which takes no lock): within a writing
-- statement a subquery would lock the other connections' rows and the gap after them, where the next
-- connection bound is inserted, and hold every new sign-in up while the caller's transaction runs.
CREATE OR REPLACE FUNCTION b_sesion_uso(p_sesion BIGINT UNSIGNED) RETURNS DATETIME
  READS SQL DATA
BEGIN
  DECLARE v DATETIME;
  SELECT GREATEST(MAX(s.ultimo_uso), IFNULL((SELECT MAX(c.usado) FROM b_sesion_conexiones c WHERE c.sesion = p_sesion),
                                            MAX(s.ultimo_uso)))
    INTO v FROM b_sesiones s WHERE s.id = p_sesion;
  RETURN v;
END$$

-- The first session after p_despues (by id) ended or unused for a day, NULL when none. Read without a
-- lock, like b_sesion_uso.
CREATE OR REPLACE FUNCTION b_sesion_olvidable(p_despues BIGINT UNSIGNED) RETURNS BIGINT UNSIGNED
  READS SQL DATA
BEGIN
  DECLARE v BIGINT UNSIGNED;
  DECLARE v_dia_antes DATETIME(6) DEFAULT b_reloj() - INTERVAL 1 DAY;
  SELECT MIN(s.id) INTO v FROM b_sesiones s
   WHERE s.id > p_despues
     AND (s.terminada < v_dia_antes
          OR (s.ultimo_uso < v_dia_antes
              AND NOT EXISTS (SELECT 1 FROM b_sesion_conexiones c
                               WHERE c.sesion = s.id AND c.usado >= v_dia_antes)));
  RETURN v;
END$$

-- Alive by this connection's own use (or the sign-in); only a connection idle that long looks at the
-- session's other connections (b_sesion_uso).
CREATE OR REPLACE FUNCTION b_sesion_id() RETURNS BIGINT UNSIGNED
  READS SQL DATA
BEGIN
  DECLARE v_desde DATETIME;
  IF @b_sesion_vinculo IS NULL THEN
    RETURN NULL;
  END IF;
  SET v_desde = b_reloj() - INTERVAL b_cfg_entero('sesion_inactiva_min', 240) MINUTE;
  RETURN (SELECT s.id FROM b_sesion_conexiones c JOIN b_sesiones s ON s.id = c.sesion
           WHERE c.conexion = CONNECTION_ID() AND c.vinculo = SHA2(@b_sesion_vinculo, 256)
             AND s.terminada IS NULL
             AND (GREATEST(s.ultimo_uso, c.usado) > v_desde OR b_sesion_uso(s.id) > v_desde));
END$$

CREATE OR REPLACE FUNCTION b_sesion_usuario() RETURNS VARCHAR(30) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT b_sesion_id();
  RETURN IFNULL((SELECT usuario FROM b_sesiones WHERE id = v_sesion), '');
END$$

CREATE OR REPLACE FUNCTION b_sesion_banca() RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT b_sesion_id();
  RETURN IFNULL((SELECT codigo_ban FROM b_sesiones WHERE id = v_sesion), '');
END$$

-- Binds this connection to session p_sesion with a fresh link value; the binding is a use of the
-- session, recorded on this connection's row only.
CREATE OR REPLACE PROCEDURE b_sesion_vincular(IN p_sesion BIGINT UNSIGNED)
  MODIFIES SQL DATA
BEGIN
  SET @b_sesion_vinculo = LOWER(HEX(RANDOM_BYTES(32)));
  REPLACE INTO b_sesion_conexiones (conexion, vinculo, sesion, desde, usado)
  VALUES (CONNECTION_ID(), SHA2(@b_sesion_vinculo, 256), p_sesion, b_reloj(), b_reloj());
END$$

CREATE OR REPLACE PROCEDURE b_sesion_abrir(IN p_usuario TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_secreto CHAR(64) DEFAULT LOWER(HEX(RANDOM_BYTES(32)));
  DECLARE v_anterior BIGINT UNSIGNED DEFAULT b_sesion_id();
  DECLARE v_viejo BIGINT UNSIGNED;
  -- A new sign-in on this connection ends the session it had.
  IF v_anterior IS NOT NULL THEN
    UPDATE b_sesiones SET terminada = b_reloj() WHERE id = v_anterior;
  END IF;
  -- Sessions ended or unused for a day are forgotten, one by one by their keys: a statement that
  -- picked them by a condition would lock the live sessions' rows it looked at, and every console
  -- working inside a transaction would hold this sign-in up.
  SET v_viejo = b_sesion_olvidable(0);
  WHILE v_viejo IS NOT NULL DO
    DELETE FROM b_sesion_conexiones WHERE sesion = v_viejo;
    DELETE FROM b_sesiones WHERE id = v_viejo;
    SET v_viejo = b_sesion_olvidable(v_viejo);
  END WHILE;
  INSERT INTO b_sesiones (secreto, usuario, codigo_ban, token, creada, ultimo_uso)
  VALUES (SHA2(v_secreto, 256), LEFT(p_usuario, 30),
          IFNULL((SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_banca), LEFT(p_banca, 10)),
          LEFT(p_token, 64), b_reloj(), b_reloj());
  CALL b_sesion_vincular(LAST_INSERT_ID());
  SET @b_sesion_secreto_nuevo = v_secreto;
END$$

CREATE OR REPLACE FUNCTION b_sesion_secreto() RETURNS CHAR(64) CHARSET ascii
  NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE v CHAR(64) DEFAULT @b_sesion_secreto_nuevo;
  SET @b_sesion_secreto_nuevo = NULL;
  RETURN v;
END$$

-- Whether this connection is a console's over TLS: its account holds the console role (as a member,
-- not as the administrator who made the role and may grant it).
CREATE OR REPLACE FUNCTION b_conexion_consola() RETURNS TINYINT
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM mysql.roles_mapping
                  WHERE User = SUBSTRING_INDEX(USER(), '@', 1) AND Role = b_rol_consola() AND Admin_option = 'N')
     AND IFNULL((SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'SSL_CIPHER'), '') <> '';
END$$

CREATE OR REPLACE FUNCTION b_sesion_presenta(p_secreto TEXT) RETURNS TINYINT
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE v_desde DATETIME DEFAULT b_reloj() - INTERVAL b_cfg_entero('sesion_inactiva_min', 240) MINUTE;
  CALL b_sin_xa();
  IF p_secreto REGEXP '^[0-9a-f]{64}$' AND b_conexion_consola() AND NOT b_reloj_ajeno() THEN
    SET v_sesion = (SELECT id FROM b_sesiones
                     WHERE secreto = SHA2(p_secreto, 256) AND terminada IS NULL
                       AND (ultimo_uso > v_desde OR b_sesion_uso(id) > v_desde));
  END IF;
  IF v_sesion IS NULL THEN
    -- A refused secret leaves this connection without any session.
    DELETE FROM b_sesion_conexiones WHERE conexion = CONNECTION_ID();
    SET @b_sesion_vinculo = NULL;
    RETURN 0;
  END IF;
  CALL b_sesion_vincular(v_sesion);
  RETURN 1;
END$$

CREATE OR REPLACE PROCEDURE b_sesion_fin()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT b_sesion_id();
  CALL b_sin_xa();
  IF v_sesion IS NOT NULL THEN
    UPDATE b_sesiones SET terminada = b_reloj() WHERE id = v_sesion;
    DELETE FROM b_sesion_conexiones WHERE sesion = v_sesion;
  END IF;
  SET @b_sesion_vinculo = NULL, @b_sesion_secreto_nuevo = NULL;
END$$

-- A prepared XA transaction (XA START, a write, XA END, XA PREPARE) outlives its connection with its row
-- locks, and no connection is left that the lock watchdog could end: the nightly close or a closing would
-- wait for it until an administrator rolled it back. No application account writes inside one: the
-- console's routines (b_sesion_estado, the sign-in, b_sesion_presenta, b_sesion_fin) and the terminals'
-- triggers (terminal_reglas.sql) refuse through b_sin_xa, before their first write. The server names
-- no XA transaction to SQL (the performance schema's current transaction of a connection misses one
-- that began with its XA START), but it counts each connection's XA START statements, and neither the
-- console nor a terminal runs one: a connection inside a transaction that has run an XA START is
-- refused, whether that XA transaction is still open or not (a plain transaction of a connection that
-- opened an XA one before is refused too: it may connect again).
--   b_xa_abierta()  -> 1 when this connection may be inside an XA transaction, as above, else 0. Free
--                      outside a transaction (the terminals' and the console's autocommit statements);
--                      inside one, a read of the connection's status (about 0.2 ms a row a terminal writes).
--   b_sin_xa()      raises SQLSTATE '45000' with its text then.
CREATE OR REPLACE FUNCTION b_xa_abierta() RETURNS TINYINT
  READS SQL DATA
BEGIN
  IF NOT @@in_transaction THEN
    RETURN 0;
  END IF;
  RETURN IFNULL((SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'COM_XA_START'), 0)
         > 0;
END$$

CREATE OR REPLACE PROCEDURE b_sin_xa()
  READS SQL DATA
BEGIN
  IF b_xa_abierta() THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'No se escribe en una conexion que abrio una transaccion XA: conecte de nuevo';
  END IF;
END$$

-- A function runs inside the statement's transaction: when the client opened one (START TRANSACTION, or
-- autocommit off), the lock rows the function takes would stay held until the client ends it, and a
-- close or a closing would wait for them. So a signed-in console's call of a function is refused there
-- (b_sesion_ok); a procedure (b_sesion_exige) ends the client's transaction with its own START
-- TRANSACTION, and takes its lock rows inside its own.
CREATE OR REPLACE FUNCTION b_sesion_ok(p_rutina VARCHAR(64), p_derecho INT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
  RETURN b_sesion_estado(p_rutina, p_derecho, 1)$$

-- 1 when this connection does not keep the server's clock: a time zone of its own (SET time_zone), or a
-- timestamp of its own (SET timestamp) ahead of the real time. Every date and time a routine decides by
-- is the real clock (b_reloj, hoy, ahora), which neither moves; this refusal keeps the dates the
-- server itself puts in a row (a column's default) true as well. NOW() is the statement's start: an
-- honest statement's is never ahead of the real time, and is behind it by as long as the statement has
-- waited for its tables (a backup's read lock, a partition's exchange) — up to the server's
-- lock_wait_timeout — and run. So only a clock further behind than that is refused as one of its own.
-- No console sets either: the console's routines refuse such a connection (b_sesion_estado, the
-- sign-in, b_sesion_presenta).
CREATE OR REPLACE FUNCTION b_reloj_ajeno() RETURNS TINYINT
  NO SQL
  RETURN @@session.time_zone <> @@global.time_zone
      OR NOW(6) > SYSDATE(6) + INTERVAL 2 SECOND
      OR NOW(6) < SYSDATE(6) - INTERVAL (@@global.lock_wait_timeout + 3600) SECOND$$

CREATE OR REPLACE FUNCTION b_sesion_estado(p_rutina VARCHAR(64), p_derecho INT, p_funcion TINYINT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_acceso VARCHAR(10);
  DECLARE v_derechos VARCHAR(100);
  DECLARE v_cuenta VARCHAR(80);
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE v_nivel VARCHAR(100);
  CALL b_sin_xa();
  SELECT acceso, derechos, cuenta INTO v_acceso, v_derechos, v_cuenta
    FROM b_rutinas_acceso WHERE rutina = p_rutina;
  IF v_acceso IS NULL OR v_acceso IN ('ingreso', 'interna') THEN
    RETURN 'Operacion no permitida';
  END IF;
  IF v_acceso = 'cuenta' THEN
    RETURN IF(SUBSTRING_INDEX(USER(), '@', 1) = v_cuenta AND v_cuenta <> '', '', 'Operacion no permitida');
  END IF;
  IF v_acceso = 'evento' THEN
    -- Only the event scheduler runs as 'event_scheduler'; no account of that name can sign in.
    RETURN IF(USER() = 'event_scheduler@localhost' AND EXISTS (
                SELECT 1 FROM information_schema.EVENTS WHERE EVENT_SCHEMA = DATABASE() AND EVENT_NAME = v_cuenta),
              '', 'Operacion no permitida');
  END IF;
  IF p_derecho IS NULL OR NOT FIND_IN_SET(p_derecho, v_derechos) THEN
    RETURN 'Operacion no permitida';
  END IF;
  IF b_reloj_ajeno() THEN
    RETURN 'La fecha y hora de esta conexion no son las del servidor: ingrese de nuevo';
  END IF;
  SET v_sesion = b_sesion_id();
  IF v_sesion IS NULL THEN
    RETURN 'Sesion no iniciada o vencida: ingrese de nuevo';
  END IF;
  SET v_nivel = (SELECT u.nivel_ban FROM b_sesiones s
                   JOIN usuarios_banca u ON u.codigo_ban = s.codigo_ban AND u.usuario_ban = s.usuario
                   JOIN datos_banca b ON b.codigo_ban = s.codigo_ban
                  WHERE s.id = v_sesion AND u.estado_user = 'A' AND b.estado_ban = 'A');
  IF v_nivel IS NULL THEN
    RETURN 'Usuario no autorizado para esta banca';
  END IF;
  IF p_derecho BETWEEN 1 AND 100 AND SUBSTRING(v_nivel, p_derecho, 1) <> '1' THEN
    RETURN 'No tiene permiso para esta operacion';
  END IF;
  IF p_funcion AND (@@in_transaction OR NOT @@autocommit) THEN
    RETURN 'La operacion no se hace dentro de una transaccion abierta en la conexion: terminela e intente de nuevo';
  END IF;
  -- Use keeps the session alive, recorded on this connection's own row (at most once a minute): no other
  -- connection's transaction writes that row, while all of them read the session's. The age is read
  -- first and the write goes by the key alone: a range condition in the UPDATE may lock other
  -- connections' rows through an index, and two connections writing at one instant would then deadlock.
  IF (SELECT usado FROM b_sesion_conexiones
       WHERE conexion = CONNECTION_ID() AND vinculo = SHA2(@b_sesion_vinculo, 256)) < b_reloj() - INTERVAL 1 MINUTE THEN
    UPDATE b_sesion_conexiones SET usado = b_reloj()
     WHERE conexion = CONNECTION_ID() AND vinculo = SHA2(@b_sesion_vinculo, 256);
  END IF;
  RETURN '';
END$$

CREATE OR REPLACE PROCEDURE b_sesion_exige(IN p_rutina VARCHAR(64), IN p_derecho INT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT b_sesion_estado(p_rutina, p_derecho, 0);
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), CONCAT(p_rutina, ' (', IFNULL(p_derecho, ''), ')'), v_err);
  END IF;
END$$

CREATE OR REPLACE FUNCTION b_sesion_rechazo(p_rutina VARCHAR(64), p_derecho INT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT b_sesion_ok(p_rutina, p_derecho);
  IF v_err <> '' THEN
    CALL b_rechazo_auditar('', '', p_rutina, v_err);
  END IF;
  RETURN v_err;
END$$

DELIMITER ;
