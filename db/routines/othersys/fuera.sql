-- The lines an import leaves out of its batch (sistemas_lote_fuera) until the closing of its day, and
-- the lines of a batch whose formulas divided by zero.
--
--   his_sistemas_fuera_lote(system, day, lines, user, bank, token)            procedure, right 85
--       The lines the console marked and the user agreed to leave out: lines is a JSON array of at most
--       1000 lines, each [row in the file, cod_2, why] as texts. Refused as his_sistemas_pro_lote
--       refuses a call ('45000' with the text: the session, a failed identity, no system offered to the
--       bank, a day that does not read or lies in the future, 'Lote de lineas invalido'); a cod_2 or a
--       why that the single-line text rule refuses (b_texto_linea: controls, invisible characters, line
--       breaks) with its message; and a call that would bring the lines left out pending for the bank and
--       day, in every open session and system, beyond what a day's file holds (200,000, the import's own
--       limit). Each line joins the session's batch as left out with the
--       user's yes. The closing audits them.
--   his_sistemas_fuera_auditar(system, day, user, bank, token)                procedure, right 85
--       Refused as his_sistemas_fuera_lote refuses a call. The lines this session's batch left out with
--       the user's yes prepared for their audit in a transaction of its own (ots_fuera_preparar), before
--       the closing: the closing then ties them to its one row of auditoria and writes no line of them
--       while it holds every code's accounts. The console calls it once the lines are sent; a closing
--       prepares what is still unprepared itself (a console of an earlier build never calls it).
--   his_sistemas_div_cero(system, day, bank) -> a JSON array of the cod_2 of this session's batch
--       whose formulas divided by zero (each figure so computed is 0 and the line carries
--       error_formula), in order; '[]' when none.
--
-- Internal:
--   ots_fuera_rechazada(session, system, day, bank) -> NULL, or the first cod_2 of the batch the server
--       refused (his_sistemas_pro_lote) that is not among the lines the user agreed to leave out ("(sin
--       codigo alterno)" for an empty one): a closing refuses such a batch.
--   ots_lote_roto(session, system, day, bank) -> 1 when a call of lines of the batch was refused whole
--       (its mark: fila 0): a closing refuses such a batch, whatever the user agreed to leave out.
--   ots_fuera_preparar(session, system, day, bank)   the batch's agreed lines not yet prepared moved
--       into the preparation of their audit (sistemas_fuera_auditoria, its lines in
--       sistemas_fuera_auditoria_lineas), each as the audit reads it; with an earlier preparation of the
--       batch that no closing took, its lines and the new ones together, in the file's order, make a new
--       one. The caller's transaction.
--   ots_fuera_cerrar(session, system, day, bank, user)   at the closing, before it takes any code's
--       'acc:' row: when the batch left lines out or divided by zero, one row of auditoria,
--       "his_sistemas_fin_lineas <system> <day>: <n> lineas dejadas fuera, <m> con division por cero
--       (auditoria_lineas)", and under it (the view auditoria_completa reads them together) each line
--       left out in the file's order, "his_sistemas_fuera <system> <day> Fila <row> (<cod_2>): <why>" (the
--       batch's preparation tied to the row: its lines were written before the closing, and what was
--       not yet prepared is prepared here), then each line whose formulas divided by zero in the order
--       of cod_2, "his_sistemas_div_cero <system> <day> <cod_2>: division por cero en sus formulas,
--       cargada con 0" (auditoria_lineas, keyed by that row's id and the line's place). Neither table
--       has an auto-increment counter, so a closing of 200,000 lines holds no other writer of the
--       audit. The rows of the day of the codes the lines left out name (ots_fuera_nombra) put back into
--       the batch as they were, unless a line of the batch names the code: a line left out is no drop.
--       The batch's left-out rows dropped.
--   ots_fuera_nombra(system, cod_2, kind, code, row's cod_2) -> 1 when a line left out with that cod_2
--       names that row: the code the system's alternate code names now, or, when it names none, the
--       row bearing that cod_2.
DELIMITER $$

-- What one batch may leave out: the lines of a day's file, as the import's preview reads it at most.
CREATE OR REPLACE FUNCTION ots_fuera_maximo() RETURNS INT
  DETERMINISTIC NO SQL
  RETURN 200000$$

CREATE OR REPLACE PROCEDURE his_sistemas_fuera_lote(IN p_sis TEXT, IN p_fecha TEXT, IN p_lineas LONGTEXT,
                                                    IN p_usuario TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(300);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_fuera_lote ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, '')),
                                    1000);
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('his_sistemas_fuera_lote', 85);
  SET v_err = ots_import_error(p_sis, p_fecha, p_usuario, p_banca, p_token);
  -- Every line an array of three texts, as his_sistemas_pro_lote checks its lines of ten.
  IF v_err = '' AND (p_lineas IS NULL OR NOT JSON_VALID(p_lineas) OR JSON_TYPE(p_lineas) <> 'ARRAY'
                     OR JSON_LENGTH(p_lineas) > 1000
                     OR EXISTS (SELECT 1 FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (l JSON PATH '$')) j
                                 WHERE REGEXP_REPLACE(j.l, '"(?:[^"\\\\]|\\\\.)*"', '')
                                       NOT REGEXP '^\\[[[:space:]]*(,[[:space:]]*){2}\\]$')
                     OR EXISTS (SELECT 1 FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
                                   fila VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]')) j
                                 WHERE IFNULL(j.fila, '') NOT REGEXP '^[0-9]{1,9}$')) THEN
    SET v_err = 'Lote de lineas invalido';
  END IF;
  -- The texts that reach the audit: each one line of visible characters.
  IF v_err = '' THEN
    SET v_err = IFNULL((SELECT IF(NOT b_texto_linea(j.cod), b_texto_mensaje('El codigo alterno', j.cod),
                                  b_texto_mensaje('El motivo', j.motivo))
                          FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
                                 n FOR ORDINALITY,
                                 cod TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                                 motivo TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]')) j
                         WHERE NOT b_texto_linea(j.cod) OR NOT b_texto_linea(j.motivo)
                         ORDER BY j.n LIMIT 1), '');
  END IF;
  SET v_sesion = ots_lote_sesion();
  START TRANSACTION;
  IF v_err = '' THEN
    -- The bound holds for the bank and day whatever the session and system: the calls of every session
    -- of the bank for the day take turns here (a brief turn, one call of at most 1,000 lines), and each
    -- counts what the others left pending, those of sessions still open.
    CALL b_bloqueo_turno(CONCAT('fuera:', p_banca, ':', b_pre_fecha(p_fecha)));
    -- A batch's lines prepared for their audit and not yet closed count as its pending ones.
    IF (SELECT COUNT(*) FROM sistemas_lote_fuera f JOIN b_sesiones s ON s.id = f.sesion
         WHERE f.banca = p_banca AND f.fecha = b_pre_fecha(p_fecha) AND f.acordada = 1 AND s.terminada IS NULL)
       + IFNULL((SELECT SUM(p.lineas) FROM sistemas_fuera_auditoria p JOIN b_sesiones s ON s.id = p.sesion
                  WHERE p.banca = p_banca AND p.fecha = b_pre_fecha(p_fecha) AND p.id_auditoria IS NULL
                    AND s.terminada IS NULL), 0)
       + JSON_LENGTH(p_lineas) > ots_fuera_maximo() THEN
      SET v_err = CONCAT('Las importaciones de un dia de una banca no dejan fuera mas de ', ots_fuera_maximo(),
                         ' lineas');
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, recibido)
  SELECT v_sesion, CAST(p_sis AS UNSIGNED), b_pre_fecha(p_fecha), p_banca, LEFT(TRIM(IFNULL(j.cod, '')), 30),
         CAST(j.fila AS UNSIGNED), LEFT(IFNULL(j.motivo, ''), 300), 1, b_reloj()
    FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
           n FOR ORDINALITY,
           fila VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]',
           cod TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
           motivo TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]')) j
   ORDER BY j.n;
  COMMIT;
END$$

CREATE OR REPLACE FUNCTION his_sistemas_div_cero(p_sis TEXT, p_fecha TEXT, p_banca TEXT)
  RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  -- The session and the day taken once: in the condition, the two functions ran once a row of the
  -- batch (and kept its key from being used), a second for a day of 50,000 lines.
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT ots_lote_sesion();
  DECLARE v_dia DATE DEFAULT b_pre_fecha(p_fecha);
  RETURN IFNULL((SELECT JSON_ARRAYAGG(cod_2 ORDER BY cod_2) FROM sistemas_lote
                  WHERE sesion = v_sesion AND id_sistema = CAST(p_sis AS UNSIGNED)
                    AND fecha = v_dia AND banca = p_banca AND error_formula <> 0), '[]');
END$$

CREATE OR REPLACE FUNCTION ots_fuera_rechazada(p_sesion BIGINT UNSIGNED, p_sis INT UNSIGNED, p_dia DATE,
                                               p_banca TEXT)
  RETURNS VARCHAR(30) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN (SELECT IF(MIN(r.cod_2) = '', '(sin codigo alterno)', MIN(r.cod_2)) FROM sistemas_lote_fuera r
           WHERE r.sesion = p_sesion AND r.id_sistema = p_sis AND r.fecha = p_dia AND r.banca = p_banca
             AND r.acordada = 0 AND r.fila IS NULL
             AND NOT EXISTS (SELECT 1 FROM sistemas_lote_fuera a
                              WHERE a.sesion = p_sesion AND a.id_sistema = p_sis AND a.fecha = p_dia
                                AND a.banca = p_banca AND a.acordada = 1 AND a.cod_2 = r.cod_2)
             AND NOT EXISTS (SELECT 1 FROM sistemas_fuera_auditoria p
                               JOIN sistemas_fuera_auditoria_lineas a ON a.id_preparada = p.id AND a.cod_2 = r.cod_2
                              WHERE p.sesion = p_sesion AND p.id_sistema = p_sis AND p.fecha = p_dia
                                AND p.banca = p_banca AND p.id_auditoria IS NULL))$$

CREATE OR REPLACE FUNCTION ots_lote_roto(p_sesion BIGINT UNSIGNED, p_sis INT UNSIGNED, p_dia DATE, p_banca TEXT)
  RETURNS TINYINT
  READS SQL DATA
  RETURN EXISTS (SELECT 1 FROM sistemas_lote_fuera
                  WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca
                    AND acordada = 0 AND fila = 0)$$

CREATE OR REPLACE PROCEDURE ots_fuera_preparar(IN p_sesion BIGINT UNSIGNED, IN p_sis INT UNSIGNED, IN p_dia DATE,
                                               IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_viejo, v_id BIGINT UNSIGNED;
  DECLARE v_n INT UNSIGNED;
  IF EXISTS (SELECT 1 FROM sistemas_lote_fuera
              WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND acordada = 1) THEN
    SET v_viejo = (SELECT MAX(id) FROM sistemas_fuera_auditoria
                    WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca
                      AND id_auditoria IS NULL);
    -- A single row's insert: the table's auto-increment counter is held only while it takes its id.
    INSERT INTO sistemas_fuera_auditoria (sesion, id_sistema, fecha, banca, lineas, preparada)
    VALUES (p_sesion, p_sis, p_dia, p_banca, 0, b_reloj());
    SET v_id = LAST_INSERT_ID();
    INSERT INTO sistemas_fuera_auditoria_lineas (id_preparada, n, cod_2, fila, id_fuera, operacion)
    SELECT v_id, ROW_NUMBER() OVER (ORDER BY x.fila, x.id_fuera), x.cod_2, x.fila, x.id_fuera, x.operacion
      FROM (SELECT f.cod_2, f.fila, f.id AS id_fuera,
                   LEFT(CONCAT('his_sistemas_fuera ', p_sis, ' ', p_dia, ' Fila ', IFNULL(f.fila, ''), ' (', f.cod_2,
                               '): ', f.motivo), 1000) AS operacion
              FROM sistemas_lote_fuera f
             WHERE f.sesion = p_sesion AND f.id_sistema = p_sis AND f.fecha = p_dia AND f.banca = p_banca
               AND f.acordada = 1
            UNION ALL
            SELECT cod_2, fila, id_fuera, operacion FROM sistemas_fuera_auditoria_lineas
             WHERE v_viejo IS NOT NULL AND id_preparada = v_viejo) x;
    SET v_n = ROW_COUNT();
    UPDATE sistemas_fuera_auditoria SET lineas = v_n WHERE id = v_id;
    DELETE FROM sistemas_lote_fuera
     WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND acordada = 1;
    -- Its lines go with it.
    DELETE FROM sistemas_fuera_auditoria WHERE id = v_viejo;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE his_sistemas_fuera_auditar(IN p_sis TEXT, IN p_fecha TEXT, IN p_usuario TEXT,
                                                       IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(300);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_fuera_auditar ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, '')),
                                    1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('his_sistemas_fuera_auditar', 85);
  SET v_err = ots_import_error(p_sis, p_fecha, p_usuario, p_banca, p_token);
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  -- Only this session's batch is moved: no lock row is needed, and the bank's bound counts the lines
  -- the same before and after (his_sistemas_fuera_lote counts both tables in one snapshot). Read
  -- committed: the rows are read without locks and only those moved are locked, never a gap beside
  -- them, so the preparations of sessions at once, and their neighbours' lines, never wait on each
  -- other (under repeatable read each one's read locked the next session's first row, which that one
  -- was deleting: a deadlock).
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  CALL ots_fuera_preparar(ots_lote_sesion(), CAST(p_sis AS UNSIGNED), b_pre_fecha(p_fecha), p_banca);
  COMMIT;
END$$

-- 1 when a line left out with alternate code p_cod_2 names the row of kind p_clase and code p_codigo
-- bearing p_cod_row: the code the system's alternate code names now (an agency's first, else a
-- sub-bank's), or, when it names none, the row that bears that alternate code.
CREATE OR REPLACE FUNCTION ots_fuera_nombra(p_sis INT UNSIGNED, p_cod_2 VARCHAR(30), p_clase CHAR(1),
                                            p_codigo VARCHAR(10), p_cod_row VARCHAR(30)) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_clase CHAR(1);
  DECLARE v_codigo VARCHAR(10);
  SELECT 'A', MAX(a.cod_agencia) INTO v_clase, v_codigo FROM porcentaje_sistemas_age a
   WHERE a.ide_sistema = p_sis AND a.cod_2 = p_cod_2;
  IF v_codigo IS NULL THEN
    SELECT 'R', MAX(r.cod_agencia) INTO v_clase, v_codigo FROM porcentaje_sistemas_rec r
     WHERE r.ide_sistema = p_sis AND r.cod_2 = p_cod_2;
  END IF;
  RETURN IF(v_codigo IS NULL, p_cod_row = p_cod_2, v_clase = p_clase AND v_codigo = p_codigo);
END$$

CREATE OR REPLACE PROCEDURE ots_fuera_cerrar(IN p_sesion BIGINT UNSIGNED, IN p_sis INT UNSIGNED, IN p_dia DATE,
                                             IN p_banca TEXT, IN p_usuario TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_ip VARCHAR(60) DEFAULT LEFT(SUBSTRING_INDEX(USER(), '@', -1), 60);
  DECLARE v_su VARCHAR(30);
  DECLARE v_sb VARCHAR(10);
  DECLARE v_fuera, v_div INT UNSIGNED;
  DECLARE v_id, v_preparada BIGINT UNSIGNED;
  -- What the console did not prepare before the closing (a console of an earlier build prepares nothing)
  -- is prepared here, in the closing's statement.
  CALL ots_fuera_preparar(p_sesion, p_sis, p_dia, p_banca);
  SELECT MAX(id), IFNULL(MAX(lineas), 0) INTO v_preparada, v_fuera FROM sistemas_fuera_auditoria
   WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND id_auditoria IS NULL;
  -- A line left out is no drop: the row of the day of the code it names (by the system's alternate
  -- code now, or, when that names no code, the row that bears it) stays as it was. It goes back into
  -- the batch in the line's place, as a line the closing sets aside does, unless a line of the batch
  -- names that code. Only the rows the closing would take away: the bank's sub-tree, a sub-bank's own.
  IF v_preparada IS NOT NULL THEN
    INSERT INTO sistemas_lote (sesion, id_sistema, fecha, cod_2, banca, usuario, clase, cod_agencia, cod_banca,
                               ventas, comision, premios, utilidad, utilidad_total, queda, error_formula, recibido)
    SELECT p_sesion, p_sis, p_dia, h.cod_2, p_banca, p_usuario, 'A', h.cod_agencia, h.cod_banca, h.ventas,
           h.comision, h.premios, h.utilidad, h.utilidad_total, h.queda, h.error_formula, b_reloj()
      FROM historico_sistemas_age h
     WHERE h.id_sistema = p_sis AND h.fecha = p_dia
       AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
       AND EXISTS (SELECT 1 FROM sistemas_fuera_auditoria_lineas x
                    WHERE x.id_preparada = v_preparada
                      AND ots_fuera_nombra(p_sis, x.cod_2, 'A', h.cod_agencia, h.cod_2))
       AND NOT EXISTS (SELECT 1 FROM sistemas_lote b
                        WHERE b.sesion = p_sesion AND b.id_sistema = p_sis AND b.fecha = p_dia AND b.banca = p_banca
                          AND b.clase = 'A' AND b.cod_agencia = h.cod_agencia)
    UNION ALL
    SELECT p_sesion, p_sis, p_dia, h.cod_2, p_banca, p_usuario, 'R', h.cod_agencia, h.cod_padre, h.ventas,
           h.comision, h.premios, h.utilidad, h.utilidad_total, h.queda, h.error_formula, b_reloj()
      FROM historico_sistemas_rec h
     WHERE h.id_sistema = p_sis AND h.fecha = p_dia AND h.origen = 'I'
       AND (h.banca = p_banca OR p_banca = '0001' OR b_subarbol(h.banca, p_banca))
       AND EXISTS (SELECT 1 FROM sistemas_fuera_auditoria_lineas x
                    WHERE x.id_preparada = v_preparada
                      AND ots_fuera_nombra(p_sis, x.cod_2, 'R', h.cod_agencia, h.cod_2))
       AND NOT EXISTS (SELECT 1 FROM sistemas_lote b
                        WHERE b.sesion = p_sesion AND b.id_sistema = p_sis AND b.fecha = p_dia AND b.banca = p_banca
                          AND b.clase = 'R' AND b.cod_agencia = h.cod_agencia);
  END IF;
  SELECT COUNT(*) INTO v_div FROM sistemas_lote
   WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND error_formula <> 0;
  IF v_fuera + v_div > 0 THEN
    SELECT IFNULL(MAX(usuario), ''), IFNULL(MAX(codigo_ban), '') INTO v_su, v_sb
      FROM b_sesiones WHERE id = b_sesion_id();
    -- One row of auditoria (a single row's insert: the table's auto-increment counter is held only
    -- while the row takes its id), and the lines under it in tables without such a counter: the
    -- audit's writers of every tree never wait for the closing's lines.
    INSERT INTO auditoria (fecha, hora, iporigen, banca, usuario, operacion, sesion_usuario, sesion_banca, ip_real)
    VALUES (hoy(), ahora(), v_ip, LEFT(IFNULL(p_banca, ''), 10), LEFT(IFNULL(p_usuario, ''), 30),
            CONCAT('his_sistemas_fin_lineas ', p_sis, ' ', p_dia, ': ', v_fuera, ' lineas dejadas fuera, ', v_div,
                   ' con division por cero (auditoria_lineas)'),
            v_su, v_sb, v_ip);
    SET v_id = LAST_INSERT_ID();
    -- Each line left out, in the file's order: the prepared lines, tied to the row (one row written).
    UPDATE sistemas_fuera_auditoria SET id_auditoria = v_id WHERE id = v_preparada;
    -- The lines whose formulas divided by zero: posted as 0, each named where an auditor reads it.
    INSERT INTO auditoria_lineas (id_auditoria, n, operacion)
    SELECT v_id, v_fuera + ROW_NUMBER() OVER (ORDER BY l.cod_2),
           LEFT(CONCAT('his_sistemas_div_cero ', p_sis, ' ', p_dia, ' ', l.cod_2,
                       ': division por cero en sus formulas, cargada con 0'), 1000)
      FROM sistemas_lote l
     WHERE l.sesion = p_sesion AND l.id_sistema = p_sis AND l.fecha = p_dia AND l.banca = p_banca
       AND l.error_formula <> 0;
  END IF;
  -- What is left of the batch's left-out rows: the lines the server refused (a few).
  DELETE FROM sistemas_lote_fuera
   WHERE sesion = p_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca;
END$$

DELIMITER ;
