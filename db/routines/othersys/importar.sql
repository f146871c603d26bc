-- The import of an other system's results: lines sent many to a call, waiting as one batch until
-- the day's closing (cierre.sql) stores and posts them all, or drops them.
--
--   his_sistemas_lote(system, day, user, bank, token)                          procedure, right 85
--       Starts an import: drops what this session left pending for (system, day) (an import that
--       stopped part-way, the audit it prepared that no closing took), and every batch older than a
--       day. Refused as his_sistemas_pro_lote.
--   his_sistemas_pro_lote(system, day, lines, user, bank, token)                procedure, right 85
--       Sends lines of the import: lines is a JSON array of at most 1000 lines, each an array of ten
--       texts [cod_2, C2, ..., C10]. Refused ('45000' with the text) before anything is written: the
--       session, a failed identity, an id that is no system offered to the bank (ots_sistema_ok), a
--       day that does not read or lies in the future or a bank above closed (named), or lines of another shape ('Lote de lineas
--       invalido': the batch keeps the mark of a call refused whole, and its closing is refused until the
--       import starts again). Then, in one transaction, each line in order: refused when its cod_2 is
--       empty or holds what the single-line text rule refuses (b_texto_linea), no
--       code of the system carries it, its code does not lie strictly below the bank (never its own),
--       a bank above already closed that code and day for the system (naming that bank), or a value C2..C10
--       does not read by the one amount rule (an empty one is 0); otherwise the code's formulas give
--       its figures (as ots_figuras gives them; refused when one of them leaves the range of an
--       amount, "<cod_2>: sus cifras salen del rango de un monto ..."), the line joins the batch of this session, bank, system
--       and day, replacing what the same cod_2 left there (sending a grid again counts each line once), and
--       it is audited as "his_sistemas_pro <system> <day> <cod_2> [C2|...|C10]". A refused line
--       refuses the call once the lines before it are kept; @his_sistemas_linea holds its place in
--       lines (from 0; 0 for a refusal of the whole call after the session check), and the refused
--       line stays in the batch as refused (sistemas_lote_fuera, fuera.sql) until its code is sent
--       again and kept, or the user's yes leaves it out: the closing refuses the batch before that.
--       Nothing reaches the history or the accounts until the closing.
--   his_sistemas_margen(system, day, lines, left out)                           procedure, right 85
--       The import preview's question, before anything is sent: lines is a JSON array of lines as
--       his_sistemas_pro_lote takes them ([cod_2, C2, ..., C10]), left out a JSON array of the cod_2 of
--       the lines the preview marked, which the console will send as left out (NULL: none); the answer,
--       one row for each line the closing would set aside because its posting would leave a code it
--       posts to (its own, or a sub-bank above it whose rolled-up row takes its figures) no room for its
--       fixed charges and loans (their figures as the import computes them, ots_figuras_lote, in the
--       session's temporary working rows; ots_margen_lote, the closing's own rule, the lines judged in
--       cod_2 order as the closing takes them): its place in lines (from 1), the closing's words and its
--       cod_2. Of the lines of one cod_2 only the last is judged (the batch keeps it); when it is set
--       aside, every line of that cod_2 gets the row. An agency row of the day, or a sub-bank's own
--       imported row (judged by the rolled-up row that would take its place), that the bank's closing
--       would take away (no line of lines names its code, nor does a line left out, ots_fuera_nombra) and
--       keep because its removal would leave a code without room gets a row too, place 0, named by its
--       code and the cod_2 it bears ("<code> (<cod_2>)": after a rename that cod_2 may name
--       another agency now); lines must then hold every line the console will send (the console sends
--       them all: which ones are judged one by one is ots_margen_lote's choice, the closing's). A line for a code the
--       session's bank may not import, or whose values or figures his_sistemas_pro_lote would refuse,
--       gets no row (the preview marks it by those). It stores nothing of the day (a formula of the
--       system never compiled is compiled, as the import would) and takes no lock row: its reads are
--       plain ones. Refused ('45000' with the text): the session, an id that is no system offered to the
--       session's bank, a day that does not read, or lines or left out that are no JSON array ('Lote de
--       lineas invalido').
--
-- Internal:
--   ots_lote_guardar(system, day, lines, user, bank, OUT first refused, OUT refusal, OUT its audit text)
--       the lines of a call (of his_sistemas_pro_lote, or the one line of his_sistemas_pro), its checks
--       done: every line read, checked and computed together (the formulas by ots_figuras_lote,
--       formulas.sql), the lines before the first refused one kept and audited, committed.
--   ots_calculo_crear()   the session's working rows of the figures (ots_calculo, a temporary table in
--       memory), for ots_lote_guardar and the preview's question.
--   ots_importar(system, day, cod_2, C2..C10 as read, user, bank)   the write, checks done; the demo's
--       loader calls it as the administrator (session 0), and a line whose code is unknown or outside
--       the bank's sub-tree then goes to sistemas_sin_codigo, counted nowhere.
--   ots_figuras(kind, system, code, values JSON, OUT ventas, comision, premios, queda, utilidad,
--       utilidad_total, error): the figures of a line through the code's parameters (error 1 as
--       ots_evaluar flags a formula, 2 when a figure leaves the range of an amount), in this order:
--       VENTAS = cventas, COMISION = ccomision, PREMIOS = cpremios, QUEDA = cqueda when dia_queda is not
--       0 (else 0), utilidad = cutilidad or, when empty, VENTAS - COMISION - PREMIOS; each formula sees
--       C2..C10, POR, QUE, GAN and the figures computed before it (0 until then). utilidad_total =
--       utilidad - ROUND(utilidad x GAN / 100, 2).
--   ots_bloquear_dia(system, day)   the 'sis:<id>:<day>' row of bloqueos, through b_bloqueo: closings
--       and deletions of one system and day run one at a time. Taken before any 'acc:' row, once the
--       caller is checked; a closing that waited is stopped by the snapshot check and run again.
--   ots_codigo(system, cod_2, OUT kind, OUT code, OUT owner)   the code that carries cod_2: an agency
--       ('A', its sub-bank) or a sub-bank ('R', its parent, '' under the head bank); NULLs when none.
--   ots_lote_sesion()   the session a batch belongs to (0 without one: the administrator's loads).
--   ots_linea_error(system, cod_2 trimmed, C2..C10, bank) -> '' or the refusal of one line, once the
--       call's checks passed; ots_linea_texto(system, day, cod_2, C2..C10) the line's audit text.
DELIMITER $$

-- The row through the one lock routine (b_bloqueo): taken exclusively, inserted when missing, and a
-- caller whose snapshot is older than the last writer under it stopped.
CREATE OR REPLACE PROCEDURE ots_bloquear_dia(IN p_sis INT UNSIGNED, IN p_dia DATE)
  MODIFIES SQL DATA
  CALL b_bloqueo(CONCAT('sis:', p_sis, ':', p_dia))$$

-- The day's row of a closing or a deletion ('A', 'E') of a system and day that read, taken through
-- b_bloqueo (once the caller's session is checked); 1 then, else 0. No routine of this build calls it.
-- Kept for consoles of earlier builds
CREATE OR REPLACE FUNCTION ots_turno_dia(p_sis TEXT, p_fecha TEXT, p_modo TEXT) RETURNS TINYINT
  MODIFIES SQL DATA
BEGIN
  DECLARE v_dia DATE DEFAULT b_pre_fecha(p_fecha);
  IF IFNULL(p_modo, '') IN ('A', 'E') AND IFNULL(p_sis, '') REGEXP '^[0-9]{1,9}$' AND v_dia IS NOT NULL THEN
    CALL b_bloqueo(CONCAT('sis:', CAST(p_sis AS UNSIGNED), ':', v_dia));
    RETURN 1;
  END IF;
  RETURN 0;
END$$

-- The day's row of bloqueos is made by the first writer that takes it (b_bloqueo inserts it): nothing is
-- left to do here. Kept for consoles of earlier builds
CREATE OR REPLACE PROCEDURE ots_dia_turno_crear(IN p_sis INT UNSIGNED, IN p_dia DATE)
  NO SQL
BEGIN
END$$

CREATE OR REPLACE PROCEDURE ots_figuras(IN p_clase CHAR(1), IN p_sis INT UNSIGNED, IN p_codigo VARCHAR(10),
                                        IN p_valores TEXT, OUT p_ventas DECIMAL(14,2), OUT p_comision DECIMAL(14,2),
                                        OUT p_premios DECIMAL(14,2), OUT p_queda DECIMAL(14,2),
                                        OUT p_utilidad DECIMAL(14,2), OUT p_total DECIMAL(14,2), OUT p_error TINYINT)
  READS SQL DATA
BEGIN
  DECLARE v_cventas, v_ccomision, v_cpremios, v_cqueda, v_cutilidad VARCHAR(200);
  DECLARE v_por, v_que, v_gan DECIMAL(6,2);
  DECLARE v_dia TINYINT UNSIGNED;
  DECLARE v_vals TEXT;
  DECLARE v_f TINYINT;
  DECLARE v_ancho DECIMAL(30,4);
  CALL ots_param_leer(p_clase, p_sis, p_codigo, v_cventas, v_por, v_ccomision, v_cpremios, v_dia, v_que, v_gan,
                      v_cqueda, v_cutilidad);
  SET v_vals = JSON_SET(p_valores, '$.POR', CAST(v_por AS CHAR), '$.QUE', CAST(v_que AS CHAR),
                        '$.GAN', CAST(v_gan AS CHAR), '$.VENTAS', '0', '$.COMISION', '0', '$.PREMIOS', '0',
                        '$.QUEDA', '0');
  CALL ots_evaluar(v_cventas, v_vals, p_ventas, p_error);
  SET v_vals = JSON_SET(v_vals, '$.VENTAS', CAST(p_ventas AS CHAR));
  CALL ots_evaluar(v_ccomision, v_vals, p_comision, v_f);
  SET p_error = GREATEST(p_error, v_f), v_vals = JSON_SET(v_vals, '$.COMISION', CAST(p_comision AS CHAR));
  CALL ots_evaluar(v_cpremios, v_vals, p_premios, v_f);
  SET p_error = GREATEST(p_error, v_f), v_vals = JSON_SET(v_vals, '$.PREMIOS', CAST(p_premios AS CHAR));
  SET p_queda = 0;
  IF v_dia <> 0 AND v_cqueda <> '' THEN
    CALL ots_evaluar(v_cqueda, v_vals, p_queda, v_f);
    SET p_error = GREATEST(p_error, v_f), v_vals = JSON_SET(v_vals, '$.QUEDA', CAST(p_queda AS CHAR));
  END IF;
  -- The figures computed from the others may leave the range as well: 0 and error 2, as a formula's.
  IF v_cutilidad = '' THEN
    SET v_ancho = p_ventas - p_comision - p_premios;
    SET p_utilidad = IF(ABS(v_ancho) >= 1000000000000, 0, v_ancho),
        p_error = IF(ABS(v_ancho) >= 1000000000000, 2, p_error);
  ELSE
    CALL ots_evaluar(v_cutilidad, v_vals, p_utilidad, v_f);
    SET p_error = GREATEST(p_error, v_f);
  END IF;
  SET v_ancho = p_utilidad - ROUND(p_utilidad * v_gan / 100, 2);
  SET p_total = IF(ABS(v_ancho) >= 1000000000000, 0, v_ancho),
      p_error = IF(ABS(v_ancho) >= 1000000000000, 2, p_error);
END$$

CREATE OR REPLACE FUNCTION ots_lote_sesion() RETURNS BIGINT UNSIGNED
  READS SQL DATA
  RETURN IFNULL(b_sesion_id(), 0)$$

CREATE OR REPLACE PROCEDURE ots_codigo(IN p_sis INT UNSIGNED, IN p_cod2 VARCHAR(30), OUT p_clase CHAR(1),
                                       OUT p_codigo VARCHAR(10), OUT p_duenio VARCHAR(10))
  READS SQL DATA
BEGIN
  SET p_clase = NULL, p_duenio = NULL;
  SET p_codigo = (SELECT cod_agencia FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_2 = p_cod2);
  IF p_codigo IS NOT NULL THEN
    SET p_clase = 'A', p_duenio = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo);
  ELSE
    SET p_codigo = (SELECT cod_agencia FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_2 = p_cod2);
    SET p_duenio = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo);
    IF p_duenio IS NOT NULL THEN
      SET p_clase = 'R', p_duenio = (SELECT IF(codigo_pad = '0001', '', codigo_pad) FROM datos_banca
                                       WHERE codigo_ban = p_codigo);
    END IF;
  END IF;
  IF p_clase IS NULL OR p_duenio IS NULL THEN
    SET p_clase = NULL, p_codigo = NULL, p_duenio = NULL;
  END IF;
END$$

-- 1 when the code of kind p_clase lies strictly below the bank (an agency by its sub-bank, which may be the
-- bank itself): a bank imports lines only for codes whose accounts are its to write, never its own.
CREATE OR REPLACE FUNCTION ots_en_red(p_clase CHAR(1), p_codigo TEXT, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN acc_escritura_error(p_banca, '', p_clase, p_codigo, NULL, NULL) = ''$$

-- The bank above p_banca whose closing holds the code's row of (system, day), or NULL: a line for that
-- code is not p_banca's to import.
CREATE OR REPLACE FUNCTION ots_tomada(p_sis INT UNSIGNED, p_dia DATE, p_clase CHAR(1), p_codigo TEXT, p_banca TEXT)
  RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_duenio VARCHAR(10);
  IF p_banca = '0001' THEN
    RETURN NULL;
  END IF;
  IF p_clase = 'A' THEN
    SET v_duenio = (SELECT banca FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia AND cod_agencia = p_codigo);
  ELSE
    SET v_duenio = (SELECT banca FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia AND cod_agencia = p_codigo);
  END IF;
  RETURN IF(acc_banca_superior(p_banca, v_duenio), v_duenio, NULL);
END$$

-- The bank strictly above p_banca that closed (system, day), the nearest one first, or NULL: a day a
-- bank above has closed is closed for the banks below it (their import, closing and deletion refused),
-- until that bank deletes its closing.
CREATE OR REPLACE FUNCTION ots_cerrado_arriba(p_sis INT UNSIGNED, p_dia DATE, p_banca TEXT)
  RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN IF(IFNULL(p_banca, '0001') = '0001', NULL,
            (SELECT c.banca FROM cierres_sistemas c
               LEFT JOIN arbol_rec t ON t.codigo = p_banca AND t.ancestro = c.banca
              WHERE c.ide_sistema = p_sis AND c.fecha = p_dia AND acc_banca_superior(p_banca, c.banca)
              ORDER BY IFNULL(t.dist, 1000000) LIMIT 1))$$

-- The refusal of a write to a day a bank above closed, naming that bank.
CREATE OR REPLACE FUNCTION ots_cerrado_texto(p_banca TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN LEFT(CONCAT('Ese dia ya lo cerro la banca ', IFNULL(p_banca, ''),
                     ': solo ella o una banca superior lo cambia (eliminando su cierre se abre de nuevo)'), 200)$$

-- The refusal of a line whose code and day a bank above already closed for the system, naming both.
CREATE OR REPLACE FUNCTION ots_tomada_texto(p_cod2 TEXT, p_banca TEXT) RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN LEFT(CONCAT(IFNULL(p_cod2, ''), ': ese codigo ya lo cerro la banca ', IFNULL(p_banca, ''), ' para ese dia'), 300)$$

-- C2..C10 of one line as its figures' formulas read them (a JSON object {"C2": …, …, "C10": …}): an empty
-- field is 0; NULL when one does not read by the one amount rule (acc_monto).
CREATE OR REPLACE FUNCTION ots_valores(p_c2 TEXT, p_c3 TEXT, p_c4 TEXT, p_c5 TEXT, p_c6 TEXT, p_c7 TEXT, p_c8 TEXT,
                                       p_c9 TEXT, p_c10 TEXT) RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_vals TEXT DEFAULT '{}';
  DECLARE v_i INT DEFAULT 2;
  DECLARE v_c TEXT;
  WHILE v_i <= 10 DO
    SET v_c = ELT(v_i - 1, p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10);
    IF TRIM(IFNULL(v_c, '')) = '' THEN
      SET v_vals = JSON_SET(v_vals, CONCAT('$.C', v_i), '0');
    ELSEIF acc_monto(v_c, 1) IS NULL THEN
      RETURN NULL;
    ELSE
      SET v_vals = JSON_SET(v_vals, CONCAT('$.C', v_i), CAST(acc_monto(v_c, 1) AS CHAR));
    END IF;
    SET v_i = v_i + 1;
  END WHILE;
  RETURN v_vals;
END$$

CREATE OR REPLACE PROCEDURE ots_importar(IN p_sis INT UNSIGNED, IN p_dia DATE, IN p_cod2 VARCHAR(30),
                                         IN p_c2 TEXT, IN p_c3 TEXT, IN p_c4 TEXT, IN p_c5 TEXT, IN p_c6 TEXT,
                                         IN p_c7 TEXT, IN p_c8 TEXT, IN p_c9 TEXT, IN p_c10 TEXT,
                                         IN p_usuario TEXT, IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_clase CHAR(1);
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_vals TEXT;
  DECLARE v_ventas, v_comision, v_premios, v_queda, v_utilidad, v_total DECIMAL(14,2);
  DECLARE v_error TINYINT;
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT ots_lote_sesion();

  CALL ots_codigo(p_sis, p_cod2, v_clase, v_codigo, v_duenio);
  DELETE FROM sistemas_lote
   WHERE sesion = v_sesion AND id_sistema = p_sis AND fecha = p_dia AND banca = p_banca AND cod_2 = p_cod2;

  IF v_codigo IS NULL OR NOT ots_en_red(v_clase, v_codigo, p_banca) THEN
    DELETE FROM sistemas_sin_codigo WHERE id_sistema = p_sis AND fecha = p_dia AND cod_2 = p_cod2;
    INSERT INTO sistemas_sin_codigo (id_sistema, fecha, cod_2, banca, usuario, motivo, valores, fecha_car)
    VALUES (p_sis, p_dia, p_cod2, p_banca, p_usuario,
            IF(v_codigo IS NULL, 'Codigo alterno desconocido', 'Codigo fuera de su red'),
            LEFT(CONCAT_WS('|', p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10), 1000),
            TIMESTAMP(hoy(), ahora()));
  ELSE
    -- C2..C10 as numbers (his_sistemas_pro_lote refuses a line whose field does not read).
    SET v_vals = ots_valores(p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10);
    CALL ots_figuras(v_clase, p_sis, v_codigo, v_vals, v_ventas, v_comision, v_premios, v_queda, v_utilidad,
                     v_total, v_error);
    INSERT INTO sistemas_lote (sesion, id_sistema, fecha, cod_2, banca, usuario, clase, cod_agencia, cod_banca,
                               ventas, comision, premios, utilidad, utilidad_total, queda, error_formula, recibido)
    VALUES (v_sesion, p_sis, p_dia, p_cod2, p_banca, LEFT(IFNULL(p_usuario, ''), 30), v_clase, v_codigo, v_duenio,
            v_ventas, v_comision, v_premios, v_utilidad, v_total, v_queda, v_error <> 0, b_reloj());
  END IF;
END$$

-- The checks his_sistemas_pro_lote and his_sistemas_lote share: '' or the refusal.
CREATE OR REPLACE FUNCTION ots_import_error(p_sis TEXT, p_fecha TEXT, p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT b_identidad(p_usuario, p_banca, p_token, NULL, 85);
  DECLARE v_dia DATE;
  IF v_err = '' AND NOT ots_sistema_ok(p_sis, p_banca) THEN
    SET v_err = 'El sistema no existe';
  END IF;
  IF v_err = '' THEN
    SET v_dia = b_pre_fecha(p_fecha);
    IF v_dia IS NULL THEN
      SET v_err = 'Fecha invalida';
    ELSEIF v_dia > hoy() THEN
      SET v_err = 'No puede importar resultados de dias futuros';
    ELSEIF ots_cerrado_arriba(CAST(p_sis AS UNSIGNED), v_dia, p_banca) IS NOT NULL THEN
      SET v_err = ots_cerrado_texto(ots_cerrado_arriba(CAST(p_sis AS UNSIGNED), v_dia, p_banca));
    END IF;
  END IF;
  RETURN v_err;
END$$

CREATE OR REPLACE PROCEDURE his_sistemas_lote(IN p_sis TEXT, IN p_fecha TEXT, IN p_usuario TEXT, IN p_banca TEXT,
                                              IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200);
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_dia DATE;
  DECLARE v_viejo DATETIME(6);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_lote ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, '')), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('his_sistemas_lote', 85);
  SET v_err = ots_import_error(p_sis, p_fecha, p_usuario, p_banca, p_token);
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  SET v_sesion = ots_lote_sesion(), v_sis = CAST(p_sis AS UNSIGNED), v_dia = b_pre_fecha(p_fecha);
  SET v_viejo = b_reloj() - INTERVAL 1 DAY;
  START TRANSACTION;
  DELETE FROM sistemas_lote WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia;
  DELETE FROM sistemas_lote WHERE recibido < v_viejo;
  DELETE FROM sistemas_lote_fuera WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia;
  DELETE FROM sistemas_lote_fuera WHERE recibido < v_viejo;
  -- The preparations of their audit that no closing took, their lines with them.
  DELETE FROM sistemas_fuera_auditoria
   WHERE sesion = v_sesion AND id_sistema = v_sis AND fecha = v_dia AND id_auditoria IS NULL;
  DELETE FROM sistemas_fuera_auditoria WHERE preparada < v_viejo AND id_auditoria IS NULL;
  COMMIT;
END$$

CREATE OR REPLACE FUNCTION ots_linea_texto(p_sis TEXT, p_fecha TEXT, p_cod2 TEXT, p_c2 TEXT, p_c3 TEXT, p_c4 TEXT,
                                            p_c5 TEXT, p_c6 TEXT, p_c7 TEXT, p_c8 TEXT, p_c9 TEXT, p_c10 TEXT)
  RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN b_texto_limpio(CONCAT('his_sistemas_pro ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, ''), ' ', IFNULL(p_cod2, ''),
                              ' [', CONCAT_WS('|', p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10), ']'), 1000)$$

CREATE OR REPLACE FUNCTION ots_linea_error(p_sis TEXT, p_cod2 TEXT, p_c2 TEXT, p_c3 TEXT, p_c4 TEXT, p_c5 TEXT,
                                           p_c6 TEXT, p_c7 TEXT, p_c8 TEXT, p_c9 TEXT, p_c10 TEXT, p_banca TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_err VARCHAR(300) DEFAULT '';
  DECLARE v_clase CHAR(1);
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_duenio VARCHAR(10);
  DECLARE v_i INT DEFAULT 2;
  DECLARE v_c TEXT;
  IF p_cod2 = '' OR CHAR_LENGTH(p_cod2) > 30 THEN
    RETURN 'Codigo alterno invalido';
  END IF;
  IF NOT b_texto_linea(p_cod2) THEN
    RETURN b_texto_mensaje('El codigo alterno', p_cod2);
  END IF;
  CALL ots_codigo(CAST(p_sis AS UNSIGNED), p_cod2, v_clase, v_codigo, v_duenio);
  IF v_codigo IS NULL THEN
    RETURN CONCAT('Codigo alterno desconocido: ', LEFT(p_cod2, 30));
  ELSEIF NOT ots_en_red(v_clase, v_codigo, p_banca) THEN
    RETURN CONCAT('Codigo alterno fuera de su red: ', LEFT(p_cod2, 30));
  END IF;
  WHILE v_err = '' AND v_i <= 10 DO
    SET v_c = ELT(v_i - 1, p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10);
    IF TRIM(IFNULL(v_c, '')) <> '' AND b_importe_falla(v_c, 12, 2, 1) <> '' THEN
      SET v_err = CONCAT(LEFT(p_cod2, 30), ': ', b_importe_mensaje(CONCAT('C', v_i), v_c, 12, 2, 1));
    END IF;
    SET v_i = v_i + 1;
  END WHILE;
  RETURN v_err;
END$$

-- Kept for consoles of earlier builds, which send the day one line a call: the line checked, kept
-- pending and audited, as each line of his_sistemas_pro_lote is.
CREATE OR REPLACE PROCEDURE his_sistemas_pro(IN p_sis TEXT, IN p_fecha TEXT, IN p_cod2 TEXT, IN p_c2 TEXT,
                                             IN p_c3 TEXT, IN p_c4 TEXT, IN p_c5 TEXT, IN p_c6 TEXT, IN p_c7 TEXT,
                                             IN p_c8 TEXT, IN p_c9 TEXT, IN p_c10 TEXT, IN p_usuario TEXT,
                                             IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(300);
  DECLARE v_malo INT;
  DECLARE v_texto TEXT DEFAULT ots_linea_texto(p_sis, p_fecha, p_cod2, p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8,
                                               p_c9, p_c10);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('his_sistemas_pro', 85);
  SET v_err = ots_import_error(p_sis, p_fecha, p_usuario, p_banca, p_token);
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  CALL ots_lote_guardar(p_sis, p_fecha, JSON_ARRAY(JSON_ARRAY(p_cod2, p_c2, p_c3, p_c4, p_c5, p_c6, p_c7,
                                                          p_c8, p_c9, p_c10)),
                        p_usuario, p_banca, v_malo, v_err, v_texto);
  IF v_malo IS NOT NULL THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
END$$

-- The lines of a call, checks of the call done: kept in this session's batch and audited up to the first
-- refused one (p_malo, from 1; NULL when none), whose refusal and audit text come back; committed.
CREATE OR REPLACE PROCEDURE ots_calculo_crear()
  MODIFIES SQL DATA
BEGIN
  -- The figures' working rows, in memory: the formulas by their ids (ots_formula), none where the slot
  -- is not computed (no retention without a release day and its formula; no utilidad formula).
  CREATE TEMPORARY TABLE IF NOT EXISTS ots_calculo (
    n INT NOT NULL PRIMARY KEY, cod2 VARCHAR(30) NOT NULL, clase CHAR(1) NOT NULL, codigo VARCHAR(10) NOT NULL,
    duenio VARCHAR(10) NOT NULL, v2 DECIMAL(14,2), v3 DECIMAL(14,2), v4 DECIMAL(14,2), v5 DECIMAL(14,2),
    v6 DECIMAL(14,2), v7 DECIMAL(14,2), v8 DECIMAL(14,2), v9 DECIMAL(14,2), v10 DECIMAL(14,2), por DECIMAL(6,2),
    que DECIMAL(6,2), gan DECIMAL(6,2), fv INT UNSIGNED, fc INT UNSIGNED, fp INT UNSIGNED, fq INT UNSIGNED,
    fu INT UNSIGNED, lenta TINYINT NOT NULL DEFAULT 0, ventas DECIMAL(14,2) NOT NULL DEFAULT 0,
    comision DECIMAL(14,2) NOT NULL DEFAULT 0, premios DECIMAL(14,2) NOT NULL DEFAULT 0,
    queda DECIMAL(14,2) NOT NULL DEFAULT 0, utilidad DECIMAL(14,2) NOT NULL DEFAULT 0,
    utilidad_total DECIMAL(14,2) NOT NULL DEFAULT 0, flag TINYINT NOT NULL DEFAULT 0,
    flag_f TINYINT NOT NULL DEFAULT 0, fuera TINYINT NOT NULL DEFAULT 0, invalida TINYINT NOT NULL DEFAULT 0,
    a DECIMAL(38,10), b DECIMAL(38,10), nv DECIMAL(65,20), r1 DECIMAL(38,10),
    r2 DECIMAL(38,10), r3 DECIMAL(38,10), r4 DECIMAL(38,10), r5 DECIMAL(38,10), r6 DECIMAL(38,10), r7 DECIMAL(38,10),
    r8 DECIMAL(38,10), KEY (cod2)) ENGINE=MEMORY;
END$$

CREATE OR REPLACE PROCEDURE ots_lote_guardar(IN p_sis TEXT, IN p_fecha TEXT, IN p_lineas LONGTEXT, IN p_usuario TEXT,
                                             IN p_banca TEXT, OUT p_malo INT, OUT p_err VARCHAR(300), OUT p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_dia DATE;
  DECLARE v_sesion BIGINT UNSIGNED;
  DECLARE v_malo INT;
  DECLARE v_ultimo INT;
  DECLARE v_fuera INT;
  DECLARE v_ip VARCHAR(60) DEFAULT LEFT(SUBSTRING_INDEX(USER(), '@', -1), 60);
  DECLARE v_hoy DATE;
  DECLARE v_ahora TIME;
  DECLARE v_su VARCHAR(30);
  DECLARE v_sb VARCHAR(10);
  DECLARE v_cabeza TEXT DEFAULT CONCAT('his_sistemas_pro ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, ''), ' ');
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET p_malo = NULL, p_err = '', p_texto = '';
  SET v_sis = CAST(p_sis AS UNSIGNED), v_dia = b_pre_fecha(p_fecha), v_sesion = ots_lote_sesion();
  CALL ots_dia_turno_crear(v_sis, v_dia);
  SET v_hoy = hoy(), v_ahora = ahora();
  SELECT IFNULL(MAX(usuario), ''), IFNULL(MAX(codigo_ban), '') INTO v_su, v_sb FROM b_sesiones WHERE id = b_sesion_id();

  -- The call's lines, read once, each checked as ots_linea_error checks it: the code that carries
  -- cod_2 as ots_codigo finds it (an agency's first, else a sub-bank's), its place in the tree, and
  -- every amount by the one amount rule: empty is 0, a plain amount (digits, a point and at most two
  -- decimals) is read at once, any other text goes through the rule itself (acc_monto, NULL when it
  -- does not read; written out for each cell, as a function call per cell cost more than the rest of
  -- the line). The raw texts stay for the audit and the refusal.
  CREATE TEMPORARY TABLE IF NOT EXISTS ots_lineas (
    n INT NOT NULL PRIMARY KEY, cod TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT,
    c10 TEXT, cod2 VARCHAR(30), mal TINYINT NOT NULL DEFAULT 0, clase CHAR(1), codigo VARCHAR(10),
    duenio VARCHAR(10), arbol VARCHAR(10), v2 DECIMAL(14,2), v3 DECIMAL(14,2), v4 DECIMAL(14,2), v5 DECIMAL(14,2),
    v6 DECIMAL(14,2), v7 DECIMAL(14,2), v8 DECIMAL(14,2), v9 DECIMAL(14,2), v10 DECIMAL(14,2), por DECIMAL(6,2),
    que DECIMAL(6,2), gan DECIMAL(6,2), dq TINYINT UNSIGNED,
    fv VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin, fc VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin,
    fp VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin, fq VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin,
    fu VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin) ENGINE=Aria TRANSACTIONAL=0;
  CALL ots_calculo_crear();
  DELETE FROM ots_lineas;
  DELETE FROM ots_calculo;
  INSERT INTO ots_lineas (n, cod, c2, c3, c4, c5, c6, c7, c8, c9, c10, cod2, clase, codigo, duenio, arbol, v2, v3, v4,
                          v5, v6, v7, v8, v9, v10, por, que, gan, dq, fv, fc, fp, fq, fu)
  SELECT j.n, j.cod, j.c2, j.c3, j.c4, j.c5, j.c6, j.c7, j.c8, j.c9, j.c10,
         -- A code the collation matches is kept as its parameter row spells it.
         IFNULL(pa.cod_2, IFNULL(pr.cod_2, j.cod2)),
         IF(pa.cod_agencia IS NOT NULL, IF(a.codigo_age IS NULL, NULL, 'A'), IF(d.codigo_ban IS NULL, NULL, 'R')),
         IF(pa.cod_agencia IS NOT NULL, a.codigo_age, d.codigo_ban),
         IF(pa.cod_agencia IS NOT NULL, a.codigo_ban, IF(d.codigo_pad = '0001', '', d.codigo_pad)),
         IF(pa.cod_agencia IS NOT NULL, a.codigo_ban, d.codigo_ban),
         IF(j.c2 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c2) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c2, '')) = '', 0, acc_monto(j.c2, 1))),
         IF(j.c3 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c3) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c3, '')) = '', 0, acc_monto(j.c3, 1))),
         IF(j.c4 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c4) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c4, '')) = '', 0, acc_monto(j.c4, 1))),
         IF(j.c5 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c5) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c5, '')) = '', 0, acc_monto(j.c5, 1))),
         IF(j.c6 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c6) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c6, '')) = '', 0, acc_monto(j.c6, 1))),
         IF(j.c7 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c7) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c7, '')) = '', 0, acc_monto(j.c7, 1))),
         IF(j.c8 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c8) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c8, '')) = '', 0, acc_monto(j.c8, 1))),
         IF(j.c9 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c9) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c9, '')) = '', 0, acc_monto(j.c9, 1))),
         IF(j.c10 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c10) AS DECIMAL(14,2)),
            IF(TRIM(IFNULL(j.c10, '')) = '', 0, acc_monto(j.c10, 1))),
         IFNULL(pa.valor_por, pr.valor_por), IFNULL(pa.valor_que, pr.valor_que), IFNULL(pa.valor_gan, pr.valor_gan),
         IFNULL(pa.dia_queda, pr.dia_queda), IFNULL(pa.cventas, pr.cventas), IFNULL(pa.ccomision, pr.ccomision),
         IFNULL(pa.cpremios, pr.cpremios), IFNULL(pa.cqueda, pr.cqueda), IFNULL(pa.cutilidad, pr.cutilidad)
    FROM (SELECT l.*, IF(CHAR_LENGTH(TRIM(IFNULL(l.cod, ''))) BETWEEN 1 AND 30, TRIM(l.cod), NULL) AS cod2
            FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
                   n FOR ORDINALITY,
                   cod TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]',
                   c2 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                   c3 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                   c4 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                   c5 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[4]',
                   c6 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[5]',
                   c7 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[6]',
                   c8 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[7]',
                   c9 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[8]',
                   c10 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[9]')) l) j
    LEFT JOIN porcentaje_sistemas_age pa ON pa.ide_sistema = v_sis AND pa.cod_2 = j.cod2
    LEFT JOIN agencias_banca a ON a.codigo_age = pa.cod_agencia
    LEFT JOIN porcentaje_sistemas_rec pr ON pa.cod_agencia IS NULL AND pr.ide_sistema = v_sis AND pr.cod_2 = j.cod2
    LEFT JOIN datos_banca d ON d.codigo_ban = pr.cod_agencia;
  UPDATE ots_lineas t
     SET t.mal = t.clase IS NULL OR NOT b_texto_linea(t.cod)
              OR NOT (p_banca = '0001' OR EXISTS (SELECT 1 FROM arbol_rec r WHERE r.codigo = t.arbol AND r.ancestro = p_banca))
              OR (t.clase = 'R' AND t.codigo = p_banca)
              OR (p_banca <> '0001' AND ots_tomada(v_sis, v_dia, t.clase, t.codigo, p_banca) IS NOT NULL)
              OR t.v2 IS NULL OR t.v3 IS NULL OR t.v4 IS NULL OR t.v5 IS NULL OR t.v6 IS NULL OR t.v7 IS NULL
              OR t.v8 IS NULL OR t.v9 IS NULL OR t.v10 IS NULL;
  -- The first refused line; the lines before it are kept.
  SET v_malo = (SELECT MIN(n) FROM ots_lineas WHERE mal);
  SET v_ultimo = IFNULL(v_malo - 1, (SELECT IFNULL(MAX(n), 0) FROM ots_lineas));
  -- A formula is stored with its steps at once: another connection of the session (or another
  -- import) compiling the same one meanwhile waits for it, and never reads it without its steps.
  START TRANSACTION;
  FOR x IN (SELECT DISTINCT u.f FROM (SELECT fv AS f FROM ots_lineas WHERE n <= v_ultimo
                                      UNION SELECT fc FROM ots_lineas WHERE n <= v_ultimo
                                      UNION SELECT fp FROM ots_lineas WHERE n <= v_ultimo
                                      UNION SELECT fq FROM ots_lineas WHERE n <= v_ultimo AND dq <> 0 AND fq <> ''
                                      UNION SELECT fu FROM ots_lineas WHERE n <= v_ultimo AND fu <> '') u
             WHERE NOT EXISTS (SELECT 1 FROM ots_formula o WHERE o.formula = u.f)) DO
    CALL ots_compilar(x.f);
  END FOR;
  COMMIT;
  INSERT INTO ots_calculo (n, cod2, clase, codigo, duenio, v2, v3, v4, v5, v6, v7, v8, v9, v10, por, que, gan,
                           fv, fc, fp, fq, fu, lenta, invalida)
  SELECT t.n, t.cod2, t.clase, t.codigo, t.duenio, t.v2, t.v3, t.v4, t.v5, t.v6, t.v7, t.v8, t.v9, t.v10, t.por,
         t.que, t.gan, ov.id, oc.id, op.id, oq.id, ou.id,
         GREATEST(ov.regs, oc.regs, op.regs, IFNULL(oq.regs, 0), IFNULL(ou.regs, 0)) > 8,
         NOT (ov.valida AND oc.valida AND op.valida AND IFNULL(oq.valida, 1) AND IFNULL(ou.valida, 1))
    FROM ots_lineas t
    JOIN ots_formula ov ON ov.formula = t.fv
    JOIN ots_formula oc ON oc.formula = t.fc
    JOIN ots_formula op ON op.formula = t.fp
    LEFT JOIN ots_formula oq ON t.dq <> 0 AND t.fq <> '' AND oq.formula = t.fq
    LEFT JOIN ots_formula ou ON t.fu <> '' AND ou.formula = t.fu
   WHERE t.n <= v_ultimo;
  CALL ots_figuras_lote(v_sis);
  -- A line whose figures leave the range of an amount is refused, and the lines after it wait.
  SET v_fuera = (SELECT MIN(n) FROM ots_calculo WHERE fuera);
  IF v_fuera IS NOT NULL THEN
    SET v_malo = v_fuera, v_ultimo = v_fuera - 1;
    DELETE FROM ots_calculo WHERE n >= v_fuera;
  END IF;

  -- Read committed: the console sends a day's lines over several connections of its session at
  -- once, each cod_2 on one of them; without gap locks their calls neither wait for nor deadlock one
  -- another on the batch's neighbouring keys.
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  -- A cod_2 sent again replaces what it left, in an earlier call or earlier in this one (or, for a
  -- code another connection keeps at the same time, in a call committed first). The call's codes lead
  -- the join, so that only their rows are read and locked: a read of the whole batch would wait on
  -- every row another connection is writing.
  DELETE l FROM ots_calculo t STRAIGHT_JOIN sistemas_lote l ON l.cod_2 = t.cod2
   WHERE l.sesion = v_sesion AND l.id_sistema = v_sis AND l.fecha = v_dia AND l.banca = p_banca;
  -- A code kept now is no longer one the server refused (sent again, corrected).
  DELETE f FROM ots_calculo t STRAIGHT_JOIN sistemas_lote_fuera f ON f.cod_2 = t.cod2
   WHERE f.sesion = v_sesion AND f.id_sistema = v_sis AND f.fecha = v_dia AND f.banca = p_banca AND f.acordada = 0;
  INSERT INTO sistemas_lote (sesion, id_sistema, fecha, cod_2, banca, usuario, clase, cod_agencia, cod_banca,
                             ventas, comision, premios, utilidad, utilidad_total, queda, error_formula, recibido)
  SELECT v_sesion, v_sis, v_dia, t.cod2, p_banca, LEFT(IFNULL(p_usuario, ''), 30), t.clase, t.codigo, t.duenio,
         t.ventas, t.comision, t.premios, t.utilidad, t.utilidad_total, t.queda, t.flag, b_reloj()
    FROM ots_calculo t
   WHERE NOT EXISTS (SELECT 1 FROM ots_calculo u WHERE u.cod2 = t.cod2 AND u.n > t.n)
  ON DUPLICATE KEY UPDATE usuario = VALUES(usuario), clase = VALUES(clase), cod_agencia = VALUES(cod_agencia),
    cod_banca = VALUES(cod_banca), ventas = VALUES(ventas), comision = VALUES(comision), premios = VALUES(premios),
    utilidad = VALUES(utilidad), utilidad_total = VALUES(utilidad_total), queda = VALUES(queda),
    error_formula = VALUES(error_formula), recibido = VALUES(recibido);
  -- Each line audited as b_auditar audits it, in the order of the lines, with ots_linea_texto's text
  -- (written out: a function call per line cost as much as the row).
  INSERT INTO auditoria (fecha, hora, iporigen, banca, usuario, operacion, sesion_usuario, sesion_banca, ip_real)
  SELECT v_hoy, v_ahora, v_ip, LEFT(IFNULL(p_banca, ''), 10), LEFT(IFNULL(p_usuario, ''), 30),
         LEFT(CONCAT(v_cabeza, IFNULL(t.cod2, IFNULL(t.cod, '')), ' [',
                     CONCAT_WS('|', t.c2, t.c3, t.c4, t.c5, t.c6, t.c7, t.c8, t.c9, t.c10), ']'), 1000),
         v_su, v_sb, v_ip
    FROM ots_lineas t WHERE t.n <= v_ultimo ORDER BY t.n;
  COMMIT;
  SET @his_sistemas_linea = GREATEST(v_ultimo - 1, 0);
  SET p_malo = v_malo;
  IF v_malo IS NOT NULL THEN
    SET @his_sistemas_linea = v_malo - 1;
    SELECT IF(NOT b_texto_linea(cod), b_texto_mensaje('El codigo alterno', cod),
           IF(v_malo <=> v_fuera, CONCAT(cod2, ': sus cifras salen del rango de un monto (revise sus valores y ',
                                         'las formulas de su codigo)'),
           IF(clase IS NOT NULL AND ots_en_red(clase, codigo, p_banca)
              AND ots_tomada(v_sis, v_dia, clase, codigo, p_banca) IS NOT NULL,
              ots_tomada_texto(cod2, ots_tomada(v_sis, v_dia, clase, codigo, p_banca)),
              ots_linea_error(p_sis, IFNULL(cod2, TRIM(IFNULL(cod, ''))), c2, c3, c4, c5, c6, c7, c8, c9, c10, p_banca)))),
           ots_linea_texto(p_sis, p_fecha, cod, c2, c3, c4, c5, c6, c7, c8, c9, c10)
      INTO p_err, p_texto FROM ots_lineas WHERE n = v_malo;
    -- The refused line stays in the batch as refused: a closing of the batch without the user's yes
    -- to leave it out is refused (a caller that goes on after the refusal closes no partial day).
    INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, recibido)
    SELECT v_sesion, v_sis, v_dia, p_banca, b_texto_limpio(IFNULL(cod2, TRIM(IFNULL(cod, ''))), 30), NULL,
           b_texto_limpio(p_err, 300), 0, b_reloj()
      FROM ots_lineas WHERE n = v_malo;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE his_sistemas_pro_lote(IN p_sis TEXT, IN p_fecha TEXT, IN p_lineas LONGTEXT,
                                                  IN p_usuario TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(300);
  DECLARE v_malo INT;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_pro_lote ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, '')), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('his_sistemas_pro_lote', 85);
  SET @his_sistemas_linea = 0;
  SET v_err = ots_import_error(p_sis, p_fecha, p_usuario, p_banca, p_token);
  -- Every line an array of ten texts: nothing of another shape is read. A line is one when, its
  -- strings taken out, only "[", nine commas and "]" are left (the text is valid JSON by then).
  IF v_err = '' AND (p_lineas IS NULL OR NOT JSON_VALID(p_lineas) OR JSON_TYPE(p_lineas) <> 'ARRAY'
                     OR JSON_LENGTH(p_lineas) > 1000
                     OR EXISTS (SELECT 1 FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (l JSON PATH '$')) j
                                 WHERE REGEXP_REPLACE(j.l, '"(?:[^"\\\\]|\\\\.)*"', '')
                                       NOT REGEXP '^\\[[[:space:]]*(,[[:space:]]*){9}\\]$')) THEN
    SET v_err = 'Lote de lineas invalido';
    -- The batch keeps the mark of a call refused whole (fila 0): its lines are not in it, and a closing
    -- of the batch is refused (ots_lote_roto) until the import starts again. Written on its own, before
    -- the refusal undoes what the call did.
    INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, recibido)
    VALUES (ots_lote_sesion(), CAST(p_sis AS UNSIGNED), b_pre_fecha(p_fecha), p_banca, '', 0, v_err, 0, b_reloj());
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  CALL ots_lote_guardar(p_sis, p_fecha, p_lineas, p_usuario, p_banca, v_malo, v_err, v_texto);
  IF v_malo IS NOT NULL THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
END$$

DELIMITER ;

DELIMITER $$

CREATE OR REPLACE PROCEDURE his_sistemas_margen(IN p_sis TEXT, IN p_fecha TEXT, IN p_lineas LONGTEXT,
                                                IN p_fuera LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_dia DATE;
  DECLARE v_ok TINYINT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_vals TEXT;
  DECLARE v_fuera LONGTEXT DEFAULT '[]';
  -- The lines to judge, as the items of a JSON array.
  DECLARE v_juzgar LONGTEXT DEFAULT '';
  DECLARE v_largo, v_memoria BIGINT UNSIGNED;
  -- The lines read, as the items of a JSON array.
  DECLARE v_leidas LONGTEXT;

  CALL b_sesion_exige('his_sistemas_margen', 85);
  -- Every read below is a SELECT's (its own, or that of a function it calls): a plain read of what is
  -- committed. The same function in a SET or an IF of a procedure would read with shared locks.
  -- The system's id is read only once it is one: any other text is refused in words below.
  SELECT b_sesion_banca(), b_pre_fecha(p_fecha) INTO v_banca, v_dia;
  SELECT ots_sistema_ok(p_sis, v_banca) INTO v_ok;
  IF v_ok THEN
    SELECT CAST(p_sis AS UNSIGNED) INTO v_sis;
  END IF;
  IF NOT v_ok THEN
    SET v_err = 'El sistema no existe';
  ELSEIF v_dia IS NULL THEN
    SET v_err = 'Fecha invalida';
  ELSEIF p_lineas IS NULL OR NOT JSON_VALID(p_lineas) OR JSON_TYPE(p_lineas) <> 'ARRAY'
         OR (p_fuera IS NOT NULL AND (NOT JSON_VALID(p_fuera) OR JSON_TYPE(p_fuera) <> 'ARRAY')) THEN
    SET v_err = 'Lote de lineas invalido';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(),
                   LEFT(CONCAT('his_sistemas_margen ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, '')), 1000), v_err);
  END IF;
  -- The lines of a code the bank may import (its code as ots_codigo finds it: an agency's first, else a
  -- sub-bank's), not closed by a bank above: every one, for the closing's rule (ots_margen_lote) picks
  -- those it judges one by one by the same criterion over the same lines as the closing.
  -- Their figures as the import computes them (ots_figuras_lote over this session's working rows
  -- ots_calculo: a temporary table, which locks and stores nothing), each formula by the steps it was
  -- compiled to; a line with a formula not compiled yet, or deeper than the registers, by ots_figuras.
  -- A formula of the system never compiled is compiled first, as the import's first call compiles it (a
  -- text's steps never change, and are written once): its lines are then computed with the others, a
  -- step over all of them at once, where ots_figuras took some 2 ms a line. In a transaction of its own,
  -- so that no reader finds a formula without its steps; under a transaction of the caller's, which it
  -- would end, such lines are left to ots_figuras.
  IF @@in_transaction = 0 THEN
    BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        ROLLBACK;
        RESIGNAL;
      END;
      START TRANSACTION;
      FOR x IN (SELECT DISTINCT u.f
                  FROM (SELECT cventas AS f FROM porcentaje_sistemas_age WHERE ide_sistema = v_sis
                        UNION SELECT ccomision FROM porcentaje_sistemas_age WHERE ide_sistema = v_sis
                        UNION SELECT cpremios FROM porcentaje_sistemas_age WHERE ide_sistema = v_sis
                        UNION SELECT cqueda FROM porcentaje_sistemas_age
                               WHERE ide_sistema = v_sis AND dia_queda <> 0 AND cqueda <> ''
                        UNION SELECT cutilidad FROM porcentaje_sistemas_age WHERE ide_sistema = v_sis AND cutilidad <> ''
                        UNION SELECT cventas FROM porcentaje_sistemas_rec WHERE ide_sistema = v_sis
                        UNION SELECT ccomision FROM porcentaje_sistemas_rec WHERE ide_sistema = v_sis
                        UNION SELECT cpremios FROM porcentaje_sistemas_rec WHERE ide_sistema = v_sis
                        UNION SELECT cqueda FROM porcentaje_sistemas_rec
                               WHERE ide_sistema = v_sis AND dia_queda <> 0 AND cqueda <> ''
                        UNION SELECT cutilidad FROM porcentaje_sistemas_rec WHERE ide_sistema = v_sis AND cutilidad <> '') u
                 WHERE NOT EXISTS (SELECT 1 FROM ots_formula o WHERE o.formula = u.f COLLATE utf8mb4_bin)) DO
        CALL ots_compilar(x.f);
      END FOR;
      COMMIT;
    END;
  END IF;
  -- The working rows hold every line asked at once (the import fills them a batch at a time): made again
  -- here with room for them (some 2 kB a line in memory), and the session's bound put back after.
  SET v_memoria = @@SESSION.max_heap_table_size;
  SET SESSION max_heap_table_size =
    GREATEST(v_memoria, 16777216 + 2048 * IF(JSON_VALID(p_lineas), JSON_LENGTH(p_lineas), 0));
  DROP TEMPORARY TABLE IF EXISTS ots_calculo;
  CALL ots_calculo_crear();
  SET SESSION max_heap_table_size = v_memoria;
  DELETE FROM ots_calculo;
  -- C2..C10 as the import reads them (ots_lote_guardar): an empty one is 0, a plain amount is read at
  -- once, any other text by the one amount rule; one that does not read refuses the line, which the
  -- preview marks by its amount. Read in one SELECT over every line (a statement per line cost more than
  -- the figures), its rows joined as text, then written to the working rows from that text: an INSERT
  -- that read the tables itself would lock what it read. (GROUP_CONCAT's bound is the session's, lifted
  -- here and put back once the lines to judge are joined too.)
  SET v_largo = @@SESSION.group_concat_max_len;
  SET SESSION group_concat_max_len = 4294967295;
  SELECT GROUP_CONCAT(JSON_ARRAY(x.n, x.cod_2, x.clase, x.codigo, x.v2, x.v3, x.v4, x.v5, x.v6, x.v7, x.v8, x.v9,
                                 x.v10, x.por, x.que, x.gan, x.fv, x.fc, x.fp, x.fq, x.fu, IFNULL(x.lenta, 1),
                                 IFNULL(x.invalida, 0)) SEPARATOR ', ')
    INTO v_leidas
    FROM (SELECT j.n, k.cod_2, k.clase, k.codigo,
                   IF(j.c2 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c2) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c2, '')) = '', 0, acc_monto(j.c2, 1))) AS v2,
                   IF(j.c3 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c3) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c3, '')) = '', 0, acc_monto(j.c3, 1))) AS v3,
                   IF(j.c4 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c4) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c4, '')) = '', 0, acc_monto(j.c4, 1))) AS v4,
                   IF(j.c5 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c5) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c5, '')) = '', 0, acc_monto(j.c5, 1))) AS v5,
                   IF(j.c6 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c6) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c6, '')) = '', 0, acc_monto(j.c6, 1))) AS v6,
                   IF(j.c7 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c7) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c7, '')) = '', 0, acc_monto(j.c7, 1))) AS v7,
                   IF(j.c8 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c8) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c8, '')) = '', 0, acc_monto(j.c8, 1))) AS v8,
                   IF(j.c9 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c9) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c9, '')) = '', 0, acc_monto(j.c9, 1))) AS v9,
                   IF(j.c10 REGEXP '^ *-?[0-9]{1,12}([.][0-9]{0,2})? *$', CAST(TRIM(j.c10) AS DECIMAL(14,2)),
                      IF(TRIM(IFNULL(j.c10, '')) = '', 0, acc_monto(j.c10, 1))) AS v10,
                   k.por, k.que, k.gan, ov.id AS fv, oc.id AS fc, op.id AS fp, oq.id AS fq, ou.id AS fu,
                   ov.id IS NULL OR oc.id IS NULL OR op.id IS NULL OR (k.dq <> 0 AND k.fq <> '' AND oq.id IS NULL)
                     OR (k.fu <> '' AND ou.id IS NULL)
                     OR GREATEST(ov.regs, oc.regs, op.regs, IFNULL(oq.regs, 0), IFNULL(ou.regs, 0)) > 8 AS lenta,
                   NOT (ov.valida AND oc.valida AND op.valida AND IFNULL(oq.valida, 1) AND IFNULL(ou.valida, 1)) AS invalida
              FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
                     n FOR ORDINALITY,
                     cod VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]',
                     c2 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                     c3 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
                     c4 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                     c5 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[4]',
                     c6 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[5]',
                     c7 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[6]',
                     c8 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[7]',
                     c9 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[8]',
                     c10 TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[9]')) j
              JOIN (SELECT 'A' AS clase, a.cod_2, a.cod_agencia AS codigo, a.valor_por AS por, a.valor_que AS que,
                           a.valor_gan AS gan, a.dia_queda AS dq, a.cventas AS fv, a.ccomision AS fc,
                           a.cpremios AS fp, a.cqueda AS fq, a.cutilidad AS fu
                      FROM porcentaje_sistemas_age a
                     WHERE a.ide_sistema = v_sis
                    UNION ALL
                    SELECT 'R', r.cod_2, r.cod_agencia, r.valor_por, r.valor_que, r.valor_gan, r.dia_queda, r.cventas,
                           r.ccomision, r.cpremios, r.cqueda, r.cutilidad
                      FROM porcentaje_sistemas_rec r
                     WHERE r.ide_sistema = v_sis
                       AND NOT EXISTS (SELECT 1 FROM porcentaje_sistemas_age a
                                        WHERE a.ide_sistema = v_sis AND a.cod_2 = r.cod_2)) k
                ON k.cod_2 = TRIM(j.cod)
              LEFT JOIN ots_formula ov ON ov.formula = k.fv COLLATE utf8mb4_bin
              LEFT JOIN ots_formula oc ON oc.formula = k.fc COLLATE utf8mb4_bin
              LEFT JOIN ots_formula op ON op.formula = k.fp COLLATE utf8mb4_bin
              LEFT JOIN ots_formula oq ON k.dq <> 0 AND k.fq <> '' AND oq.formula = k.fq COLLATE utf8mb4_bin
              LEFT JOIN ots_formula ou ON k.fu <> '' AND ou.formula = k.fu COLLATE utf8mb4_bin
             WHERE ots_en_red(k.clase, k.codigo, v_banca)
               AND ots_tomada(v_sis, v_dia, k.clase, k.codigo, v_banca) IS NULL) x
   WHERE x.v2 IS NOT NULL AND x.v3 IS NOT NULL AND x.v4 IS NOT NULL AND x.v5 IS NOT NULL AND x.v6 IS NOT NULL
     AND x.v7 IS NOT NULL AND x.v8 IS NOT NULL AND x.v9 IS NOT NULL AND x.v10 IS NOT NULL;
  INSERT INTO ots_calculo (n, cod2, clase, codigo, duenio, v2, v3, v4, v5, v6, v7, v8, v9, v10, por, que, gan,
                           fv, fc, fp, fq, fu, lenta, invalida)
  SELECT l.n, l.cod2, l.clase, l.codigo, '', l.v2, l.v3, l.v4, l.v5, l.v6, l.v7, l.v8, l.v9, l.v10, l.por, l.que,
         l.gan, l.fv, l.fc, l.fp, l.fq, l.fu, l.lenta, l.invalida
    FROM JSON_TABLE(CONCAT('[', IFNULL(v_leidas, ''), ']'), '$[*]' COLUMNS (
           n INT PATH '$[0]',
           cod2 VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
           clase CHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[2]',
           codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
           v2 DECIMAL(14,2) PATH '$[4]', v3 DECIMAL(14,2) PATH '$[5]', v4 DECIMAL(14,2) PATH '$[6]',
           v5 DECIMAL(14,2) PATH '$[7]', v6 DECIMAL(14,2) PATH '$[8]', v7 DECIMAL(14,2) PATH '$[9]',
           v8 DECIMAL(14,2) PATH '$[10]', v9 DECIMAL(14,2) PATH '$[11]', v10 DECIMAL(14,2) PATH '$[12]',
           por DECIMAL(6,2) PATH '$[13]', que DECIMAL(6,2) PATH '$[14]', gan DECIMAL(6,2) PATH '$[15]',
           fv INT UNSIGNED PATH '$[16]', fc INT UNSIGNED PATH '$[17]', fp INT UNSIGNED PATH '$[18]',
           fq INT UNSIGNED PATH '$[19]', fu INT UNSIGNED PATH '$[20]', lenta TINYINT PATH '$[21]',
           invalida TINYINT PATH '$[22]')) l;
  CALL ots_figuras_lote(v_sis);
  -- A figure out of the range of an amount refuses the line at the import. Of the lines of one alternate
  -- code the batch keeps the last one sent (each replaces the one before): only that one is judged.
  -- (Joined as text in one statement, not appended a line at a time: an append to a JSON array reads the
  -- whole array again.)
  SELECT IFNULL(GROUP_CONCAT(JSON_ARRAY(n, cod2, clase, codigo, utilidad, utilidad_total, queda, 0, ventas, comision,
                                        premios) ORDER BY n SEPARATOR ', '), '')
    INTO v_juzgar
    FROM (SELECT n, cod2, clase, codigo, utilidad, utilidad_total, queda, ventas, comision, premios, fuera,
                 ROW_NUMBER() OVER (PARTITION BY cod2 ORDER BY n DESC) AS ultima
            FROM ots_calculo) x
   WHERE x.ultima = 1 AND NOT x.fuera;
  SET SESSION group_concat_max_len = v_largo;
  -- The agency rows of the day this bank's closing would take away because no line of the file names
  -- their code: the closing judges each as a line of no figures whose postings go. Only those posting to
  -- a code with an active fixed charge or a loan can leave one short, and every line of such a code is
  -- among the lines sent. A row that a line the preview marked names is no drop: the closing keeps it as
  -- it was (ots_fuera_cerrar), so it moves nothing and is not judged. A line left out names, as
  -- ots_fuera_nombra reads it, the code the system's alternate code names now (an agency's first, else a
  -- sub-bank's), or, when that names none, the row that bears that alternate code.
  FOR d IN (SELECT h.cod_2, h.cod_agencia
              FROM historico_sistemas_age h
              LEFT JOIN (SELECT DISTINCT a.cod_agencia
                           FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
                                  cod VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]')) j
                           JOIN porcentaje_sistemas_age a ON a.ide_sistema = v_sis AND a.cod_2 = TRIM(j.cod)) f
                ON f.cod_agencia = h.cod_agencia
             WHERE h.id_sistema = v_sis AND h.fecha = v_dia AND f.cod_agencia IS NULL
               AND (h.banca = v_banca OR v_banca = '0001' OR b_subarbol(h.banca, v_banca))
               AND NOT EXISTS (SELECT 1
                                 FROM (SELECT LEFT(TRIM(IFNULL(x.cod, '')), 30) AS cod_2
                                         FROM JSON_TABLE(IFNULL(p_fuera, '[]'), '$[*]' COLUMNS (
                                                cod TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) x) m
                                 LEFT JOIN porcentaje_sistemas_age pa ON pa.ide_sistema = v_sis AND pa.cod_2 = m.cod_2
                                 LEFT JOIN porcentaje_sistemas_rec pr ON pr.ide_sistema = v_sis AND pr.cod_2 = m.cod_2
                                WHERE pa.cod_agencia = h.cod_agencia
                                   OR (pa.cod_agencia IS NULL AND pr.cod_agencia IS NULL AND m.cod_2 = h.cod_2))
             ORDER BY h.cod_2) DO
    SET v_juzgar = CONCAT(v_juzgar, IF(v_juzgar = '', '', ', '), JSON_ARRAY(0, d.cod_2, 'A', d.cod_agencia, 0, 0, 0, 1));
  END FOR;
  -- The same for a sub-bank's own imported row no line of the file names: the closing judges the
  -- rolled-up row that takes its place.
  FOR d IN (SELECT h.cod_2, h.cod_agencia
              FROM historico_sistemas_rec h
              LEFT JOIN (SELECT DISTINCT r.cod_agencia
                           FROM JSON_TABLE(p_lineas, '$[*]' COLUMNS (
                                  cod VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[0]')) j
                           JOIN porcentaje_sistemas_rec r ON r.ide_sistema = v_sis AND r.cod_2 = TRIM(j.cod)) f
                ON f.cod_agencia = h.cod_agencia
             WHERE h.id_sistema = v_sis AND h.fecha = v_dia AND h.origen = 'I' AND f.cod_agencia IS NULL
               AND (h.banca = v_banca OR v_banca = '0001' OR b_subarbol(h.banca, v_banca))
               AND NOT EXISTS (SELECT 1
                                 FROM (SELECT LEFT(TRIM(IFNULL(x.cod, '')), 30) AS cod_2
                                         FROM JSON_TABLE(IFNULL(p_fuera, '[]'), '$[*]' COLUMNS (
                                                cod TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) x) m
                                 LEFT JOIN porcentaje_sistemas_age pa ON pa.ide_sistema = v_sis AND pa.cod_2 = m.cod_2
                                 LEFT JOIN porcentaje_sistemas_rec pr ON pr.ide_sistema = v_sis AND pr.cod_2 = m.cod_2
                                WHERE pr.cod_agencia = h.cod_agencia
                                   OR (pa.cod_agencia IS NULL AND pr.cod_agencia IS NULL AND m.cod_2 = h.cod_2))
             ORDER BY h.cod_2) DO
    SET v_juzgar = CONCAT(v_juzgar, IF(v_juzgar = '', '', ', '), JSON_ARRAY(0, d.cod_2, 'R', d.cod_agencia, 0, 0, 0, 1));
  END FOR;
  -- The closing's rule over these lines, as the closing takes them (ots_margen_lote), with plain reads.
  SELECT ots_margen_lote(v_sis, v_dia, v_banca, NULL, CONCAT('[', v_juzgar, ']'), 0) INTO v_fuera;
  -- A line of the file set aside is answered with every line sent of its alternate code: the earlier
  -- ones, which it would have replaced, go with it, so the code's row of the day stays as it was. Those
  -- lines are the working rows of that alternate code (every line of it maps to the same code, and a
  -- line whose values do not read, which the import refuses and the preview marks by them, has none),
  -- found by the rows' key: a join of the answer with the lines' JSON read the lines again for every
  -- line set aside.
  SELECT x.n, x.motivo, x.cod_2
    FROM (SELECT c.n, f.motivo, f.cod_2
            FROM JSON_TABLE(v_fuera, '$[*]' COLUMNS (
                   n INT PATH '$[0]',
                   motivo VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                   cod_2 VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[4]')) f
            JOIN ots_calculo c ON f.n > 0 AND c.cod2 = f.cod_2
          UNION ALL
          -- A row of the day kept: named by its agency's code, and the cod_2 it bears, which after a
          -- rename may name another agency now.
          SELECT f.n, f.motivo, CONCAT(f.codigo, ' (', f.cod_2, ')')
            FROM JSON_TABLE(v_fuera, '$[*]' COLUMNS (
                   n INT PATH '$[0]',
                   motivo VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[1]',
                   codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[3]',
                   cod_2 VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$[4]')) f
           WHERE f.n = 0) x
   ORDER BY x.n, x.cod_2;
  DELETE FROM ots_calculo;
END$$

DELIMITER ;
