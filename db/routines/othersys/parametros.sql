-- The parameters of agencies and sub-banks for the other systems (porcentaje_sistemas_age, _rec).
--
--   por_sistemas_age(system, agency, cod_2, cventas, valor_por, ccomision, cpremios, dia_queda, valor_que,
--                    valor_gan, cqueda, mode, cutilidad, user, bank, token)               right 83
--   por_sistemas_rec(the same with a sub-bank's code)                                   right 84
--       mode 'A' adds the row (a message when it exists), 'M' changes it and 'E' deletes it ('0' when it
--       does not exist); history rows keep their codes.
--   por_sistemas_age_copia(system, origin, destination, cod_2, 'C', user, bank, token)  right 83
--   por_sistemas_rec_copia(the same for sub-banks)                                      right 84
--       the origin's formulas, percentages and day copied to the destination under the given cod_2 (its
--       row added or replaced); '0' when the origin has no row in the caller's reach.
-- Stored functions read as "baca": '1' done, '0' nothing done, or a message for the user (longer than
-- two characters). Every call is audited, refusals too. Checked before anything is written: the session
-- and the identity (the code, and for a copy the origin, in the bank's sub-tree), a code the network
-- knows (an agency, or a sub-bank other than the head bank) strictly below the bank: never its own row,
-- which prices what it owes (acc_escritura_error, duenio.sql), the system (es_sist > 0, offered to the
-- bank), a system of the bank's own or of a bank below it (ots_param_propio: a bank below a system's owner
-- writes none of its rows, so it neither prices what it owes there nor removes, re-maps or prices out of
-- range a line the owner imports), and for 'A', 'M' and the copy: a non-empty cod_2 of at most 30
-- characters that no other code of the system carries in either table, percentages 0..100, dia_queda
-- 0..8, and the formulas (ventas, comision and premios required; queda and utilidad may be empty: no
-- retention, and ventas - comision - premios), which must give a line of ones figures within an
-- amount's range (ots_param_rango).
--
-- Internal: ots_param(kind 'A'|'R', the sixteen values, OUT answer) and ots_param_copia(kind, the eight
-- values, OUT answer), the bodies of both pairs; ots_param_leer(kind, system, code, OUT the row's values);
-- ots_sistema_ok(id, bank); ots_cod2_libre(system, cod_2, kind, code); ots_porcentaje(text).
DELIMITER $$

-- 1 when id names another system (a concept with es_sist > 0) that is offered to the bank: the head
-- bank works every system; a sub-bank its own, and those of the banks above it (the head bank's
-- included) that they make available below them (disponible 0).
CREATE OR REPLACE FUNCTION ots_sistema_ok(p_id TEXT, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN IFNULL(p_id, '') REGEXP '^[0-9]{1,9}$'
     AND EXISTS (SELECT 1 FROM cargos_concepto c
                  WHERE c.id = CAST(p_id AS UNSIGNED) AND c.es_sist > 0
                    AND (p_banca = '0001' OR c.cod_banca = p_banca
                         OR (c.disponible = 0 AND (c.cod_banca = '0001' OR b_subarbol(p_banca, c.cod_banca)))))$$

-- 1 when no code of the system other than (kind, code) carries cod_2, in either table.
CREATE OR REPLACE FUNCTION ots_cod2_libre(p_sis INT UNSIGNED, p_cod2 TEXT, p_clase CHAR(1), p_codigo TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN NOT EXISTS (SELECT 1 FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_2 = p_cod2
                        AND NOT (p_clase = 'A' AND cod_agencia = p_codigo))
     AND NOT EXISTS (SELECT 1 FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_2 = p_cod2
                        AND NOT (p_clase = 'R' AND cod_agencia = p_codigo))$$

-- A percentage as typed: empty is 0; otherwise the number rule, 0..100 with at most two decimals.
-- NULL when it is none.
CREATE OR REPLACE FUNCTION ots_porcentaje(p_txt TEXT) RETURNS DECIMAL(6,2)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE n DECIMAL(24,10);
  IF TRIM(IFNULL(p_txt, '')) = '' THEN
    RETURN 0;
  END IF;
  SET n = acc_monto(p_txt, 1);
  RETURN IF(n IS NULL OR n < 0 OR n > 100, NULL, n);
END$$

-- The code of kind p_clase ('A' agency, 'R' sub-bank) and its owner for the scope check (the agency's
-- sub-bank, the sub-bank itself); NULL when the network does not know it.
CREATE OR REPLACE FUNCTION ots_duenio(p_clase CHAR(1), p_codigo TEXT) RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  IF p_clase = 'A' THEN
    RETURN (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo);
  END IF;
  RETURN (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo AND codigo_ban <> '0001');
END$$

-- The parameter row of a code ('A' agency, 'R' sub-bank) for a system; every value NULL without one.
CREATE OR REPLACE PROCEDURE ots_param_leer(IN p_clase CHAR(1), IN p_sis INT UNSIGNED, IN p_codigo TEXT,
                                           OUT p_cventas VARCHAR(200), OUT p_por DECIMAL(6,2),
                                           OUT p_ccomision VARCHAR(200), OUT p_cpremios VARCHAR(200),
                                           OUT p_dia TINYINT UNSIGNED, OUT p_que DECIMAL(6,2), OUT p_gan DECIMAL(6,2),
                                           OUT p_cqueda VARCHAR(200), OUT p_cutilidad VARCHAR(200))
  READS SQL DATA
BEGIN
  SET p_cventas = NULL, p_por = NULL, p_ccomision = NULL, p_cpremios = NULL, p_dia = NULL, p_que = NULL,
      p_gan = NULL, p_cqueda = NULL, p_cutilidad = NULL;
  IF p_clase = 'A' THEN
    SELECT cventas, valor_por, ccomision, cpremios, dia_queda, valor_que, valor_gan, cqueda, cutilidad
      INTO p_cventas, p_por, p_ccomision, p_cpremios, p_dia, p_que, p_gan, p_cqueda, p_cutilidad
      FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_agencia = p_codigo;
  ELSE
    SELECT cventas, valor_por, ccomision, cpremios, dia_queda, valor_que, valor_gan, cqueda, cutilidad
      INTO p_cventas, p_por, p_ccomision, p_cpremios, p_dia, p_que, p_gan, p_cqueda, p_cutilidad
      FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_agencia = p_codigo;
  END IF;
END$$

-- 1 when the bank writes the parameters of the system: its owner's, or a bank above the owner's. In a
-- system of a bank above it, a bank prices no code: what it owes there is priced only by rows a bank
-- above it wrote, and the owner's import of a line is never removed, re-mapped or priced out of range by
-- a bank below the owner (docs/accounts.md, "Who prices a system's lines").
CREATE OR REPLACE FUNCTION ots_param_propio(p_sis INT UNSIGNED, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN p_banca = '0001'
      OR EXISTS (SELECT 1 FROM cargos_concepto c
                  WHERE c.id = p_sis AND (c.cod_banca = p_banca OR b_subarbol(c.cod_banca, p_banca)))$$

-- The refusal of a write by a bank below the system's owner, naming the owner.
CREATE OR REPLACE FUNCTION ots_param_ajeno(p_sis INT UNSIGNED) RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN LEFT(CONCAT('Los parametros de este sistema los fija la banca ',
                     IFNULL((SELECT cod_banca FROM cargos_concepto WHERE id = p_sis), ''),
                     ': solo ella o una banca superior los cambia'), 300)$$

-- '' when the formulas give every figure of a line within the range of an amount, for a line whose C2..C10
-- are all 1 (a formula that leaves the range there leaves it for every usual line: the owner's import of
-- the code would be refused whole); else the refusal, naming the figure. The figures are computed in
-- ots_figuras's order, each formula seeing the ones before it.
CREATE OR REPLACE FUNCTION ots_param_rango(p_cventas TEXT, p_por TEXT, p_ccomision TEXT, p_cpremios TEXT, p_dia TEXT,
                                           p_que TEXT, p_gan TEXT, p_cqueda TEXT, p_cutilidad TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_vals TEXT DEFAULT JSON_OBJECT('C2', '1', 'C3', '1', 'C4', '1', 'C5', '1', 'C6', '1', 'C7', '1', 'C8', '1',
                                          'C9', '1', 'C10', '1', 'POR', CAST(ots_porcentaje(p_por) AS CHAR),
                                          'QUE', CAST(ots_porcentaje(p_que) AS CHAR),
                                          'GAN', CAST(ots_porcentaje(p_gan) AS CHAR), 'VENTAS', '0', 'COMISION', '0',
                                          'PREMIOS', '0', 'QUEDA', '0');
  DECLARE v_ventas, v_comision, v_premios, v_queda, v_utilidad DECIMAL(14,2) DEFAULT 0;
  DECLARE v_ancho DECIMAL(30,4);
  DECLARE v_f TINYINT;
  DECLARE v_cual VARCHAR(20) DEFAULT '';
  CALL ots_evaluar(TRIM(p_cventas), v_vals, v_ventas, v_f);
  IF v_f = 2 THEN SET v_cual = 'ventas'; END IF;
  SET v_vals = JSON_SET(v_vals, '$.VENTAS', CAST(v_ventas AS CHAR));
  IF v_cual = '' THEN
    CALL ots_evaluar(TRIM(p_ccomision), v_vals, v_comision, v_f);
    IF v_f = 2 THEN SET v_cual = 'comision'; END IF;
    SET v_vals = JSON_SET(v_vals, '$.COMISION', CAST(v_comision AS CHAR));
  END IF;
  IF v_cual = '' THEN
    CALL ots_evaluar(TRIM(p_cpremios), v_vals, v_premios, v_f);
    IF v_f = 2 THEN SET v_cual = 'premios'; END IF;
    SET v_vals = JSON_SET(v_vals, '$.PREMIOS', CAST(v_premios AS CHAR));
  END IF;
  IF v_cual = '' AND TRIM(IFNULL(p_dia, '')) <> '0' AND TRIM(IFNULL(p_cqueda, '')) <> '' THEN
    CALL ots_evaluar(TRIM(p_cqueda), v_vals, v_queda, v_f);
    IF v_f = 2 THEN SET v_cual = 'queda'; END IF;
    SET v_vals = JSON_SET(v_vals, '$.QUEDA', CAST(v_queda AS CHAR));
  END IF;
  IF v_cual = '' THEN
    IF TRIM(IFNULL(p_cutilidad, '')) = '' THEN
      SET v_ancho = v_ventas - v_comision - v_premios;
      IF ABS(v_ancho) >= 1000000000000 THEN SET v_cual = 'utilidad'; END IF;
      SET v_utilidad = IF(v_cual = '', v_ancho, 0);
    ELSE
      CALL ots_evaluar(TRIM(p_cutilidad), v_vals, v_utilidad, v_f);
      IF v_f = 2 THEN SET v_cual = 'utilidad'; END IF;
    END IF;
  END IF;
  IF v_cual = '' AND ABS(v_utilidad - ROUND(v_utilidad * ots_porcentaje(p_gan) / 100, 2)) >= 1000000000000 THEN
    SET v_cual = 'utilidad';
  END IF;
  RETURN IF(v_cual = '', '',
            CONCAT('La formula de ', v_cual, ' sale del rango de un monto para cualquier linea (probada con C2..C10 = 1)'));
END$$

-- The checks of the values written by 'A', 'M' and a copy: '' or the message.
CREATE OR REPLACE FUNCTION ots_param_error(p_sis INT UNSIGNED, p_clase CHAR(1), p_codigo TEXT, p_cod2 TEXT,
                                           p_cventas TEXT, p_por TEXT, p_ccomision TEXT, p_cpremios TEXT,
                                           p_dia TEXT, p_que TEXT, p_gan TEXT, p_cqueda TEXT, p_cutilidad TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_err VARCHAR(300) DEFAULT '';
  IF TRIM(IFNULL(p_cod2, '')) = '' THEN
    RETURN 'El codigo alterno no debe estar en blanco';
  END IF;
  IF CHAR_LENGTH(TRIM(p_cod2)) > 30 THEN
    RETURN 'El codigo alterno admite 30 caracteres';
  END IF;
  IF NOT b_texto_linea(p_cod2) THEN
    RETURN b_texto_mensaje('El codigo alterno', p_cod2);
  END IF;
  IF NOT ots_cod2_libre(p_sis, TRIM(p_cod2), p_clase, p_codigo) THEN
    RETURN LEFT(CONCAT('El codigo alterno ', TRIM(p_cod2), ' ya esta asignado en este sistema'), 300);
  END IF;
  IF ots_porcentaje(p_por) IS NULL THEN
    RETURN 'El porcentaje debe estar entre 0 y 100';
  END IF;
  IF ots_porcentaje(p_que) IS NULL THEN
    RETURN 'El porcentaje de queda debe estar entre 0 y 100';
  END IF;
  IF ots_porcentaje(p_gan) IS NULL THEN
    RETURN 'El porcentaje de ganancia debe estar entre 0 y 100';
  END IF;
  IF TRIM(IFNULL(p_dia, '')) NOT REGEXP '^[0-8]$' THEN
    RETURN 'El dia de queda debe estar entre 0 y 8';
  END IF;
  SET v_err = ots_formula_error(TRIM(p_cventas));
  IF v_err = '' THEN SET v_err = ots_formula_error(TRIM(p_ccomision)); END IF;
  IF v_err = '' THEN SET v_err = ots_formula_error(TRIM(p_cpremios)); END IF;
  IF v_err = '' AND TRIM(IFNULL(p_cqueda, '')) <> '' THEN SET v_err = ots_formula_error(TRIM(p_cqueda)); END IF;
  IF v_err = '' AND TRIM(IFNULL(p_cutilidad, '')) <> '' THEN SET v_err = ots_formula_error(TRIM(p_cutilidad)); END IF;
  IF v_err = '' THEN
    SET v_err = ots_param_rango(p_cventas, p_por, p_ccomision, p_cpremios, p_dia, p_que, p_gan, p_cqueda, p_cutilidad);
  END IF;
  RETURN v_err;
END$$

CREATE OR REPLACE PROCEDURE ots_param(IN p_clase CHAR(1), IN p_sis TEXT, IN p_codigo TEXT, IN p_cod2 TEXT,
                                      IN p_cventas TEXT, IN p_por TEXT, IN p_ccomision TEXT, IN p_cpremios TEXT,
                                      IN p_dia TEXT, IN p_que TEXT, IN p_gan TEXT, IN p_cqueda TEXT,
                                      IN p_modo TEXT, IN p_cutilidad TEXT, IN p_usuario TEXT, IN p_banca TEXT,
                                      IN p_token TEXT, OUT p_resp VARCHAR(300))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_rutina VARCHAR(20) DEFAULT IF(p_clase = 'A', 'por_sistemas_age', 'por_sistemas_rec');
  DECLARE v_duenio VARCHAR(10) DEFAULT ots_duenio(p_clase, p_codigo);
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_existe TINYINT;
  DECLARE v_modo VARCHAR(5) DEFAULT UPPER(TRIM(IFNULL(p_modo, '')));
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT(v_rutina, ' ', IFNULL(p_modo, ''), ' ', IFNULL(p_sis, ''), ' ',
                                           IFNULL(p_codigo, ''), ' cod_2=', IFNULL(p_cod2, ''), ' [',
                                           CONCAT_WS('|', p_cventas, p_por, p_ccomision, p_cpremios, p_dia, p_que,
                                                     p_gan, p_cqueda, p_cutilidad), ']'), 1000);
  SET p_resp = b_identidad_nombra(p_usuario, p_banca, p_token, v_duenio, p_codigo, IF(p_clase = 'A', 83, 84));
  IF p_resp = '' AND v_modo NOT IN ('A', 'M', 'E') THEN
    SET p_resp = 'Modo invalido';
  END IF;
  IF p_resp = '' AND NOT ots_sistema_ok(p_sis, p_banca) THEN
    SET p_resp = 'El sistema no existe';
  END IF;
  IF p_resp = '' AND v_duenio IS NULL THEN
    SET p_resp = IF(p_clase = 'A', 'La agencia no existe', 'El receptor no existe');
  END IF;
  -- The parameters price what the code owes: a bank sets them only for codes strictly below it, and only
  -- in a system of its own or of a bank below it.
  IF p_resp = '' THEN
    SET p_resp = acc_escritura_error(p_banca, p_usuario, p_clase, p_codigo, NULL, NULL);
  END IF;
  IF p_resp = '' AND NOT ots_param_propio(CAST(p_sis AS UNSIGNED), p_banca) THEN
    SET p_resp = ots_param_ajeno(CAST(p_sis AS UNSIGNED));
  END IF;
  IF p_resp = '' THEN
    SET v_sis = CAST(p_sis AS UNSIGNED);
    SET v_existe = IF(p_clase = 'A',
                      EXISTS (SELECT 1 FROM porcentaje_sistemas_age WHERE ide_sistema = v_sis AND cod_agencia = p_codigo),
                      EXISTS (SELECT 1 FROM porcentaje_sistemas_rec WHERE ide_sistema = v_sis AND cod_agencia = p_codigo));
    IF v_modo = 'A' AND v_existe THEN
      SET p_resp = 'El codigo ya tiene parametros para este sistema';
    ELSEIF v_modo <> 'A' AND NOT v_existe THEN
      SET p_resp = '0';
    ELSEIF v_modo <> 'E' THEN
      SET p_resp = ots_param_error(v_sis, p_clase, p_codigo, p_cod2, p_cventas, p_por, p_ccomision, p_cpremios,
                                   p_dia, p_que, p_gan, p_cqueda, p_cutilidad);
    END IF;
  END IF;
  IF p_resp <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, p_resp);
  ELSE
    IF v_modo = 'E' THEN
      IF p_clase = 'A' THEN
        DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = v_sis AND cod_agencia = p_codigo;
      ELSE
        DELETE FROM porcentaje_sistemas_rec WHERE ide_sistema = v_sis AND cod_agencia = p_codigo;
      END IF;
    ELSE
      CALL ots_param_guardar(p_clase, v_sis, v_duenio, p_codigo, p_cod2, p_cventas, p_por, p_ccomision, p_cpremios,
                             p_dia, p_que, p_gan, p_cqueda, p_cutilidad);
    END IF;
    CALL b_auditar('', p_banca, p_usuario, v_texto);
    SET p_resp = '1';
  END IF;
END$$

-- Writes (adds or replaces) the row of one code, the values already checked. The stored code is the
-- network's spelling of it.
CREATE OR REPLACE PROCEDURE ots_param_guardar(IN p_clase CHAR(1), IN p_sis INT UNSIGNED, IN p_duenio VARCHAR(10),
                                              IN p_codigo TEXT, IN p_cod2 TEXT, IN p_cventas TEXT, IN p_por TEXT,
                                              IN p_ccomision TEXT, IN p_cpremios TEXT, IN p_dia TEXT, IN p_que TEXT,
                                              IN p_gan TEXT, IN p_cqueda TEXT, IN p_cutilidad TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_codigo VARCHAR(10) DEFAULT IF(p_clase = 'A', (SELECT codigo_age FROM agencias_banca WHERE codigo_age = p_codigo),
                                          p_duenio);
  IF p_clase = 'A' THEN
    INSERT INTO porcentaje_sistemas_age (ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, cpremios,
                                         dia_queda, valor_que, valor_gan, cqueda, cutilidad)
    VALUES (p_sis, v_codigo, TRIM(p_cod2), TRIM(p_cventas), ots_porcentaje(p_por), TRIM(p_ccomision), TRIM(p_cpremios),
            CAST(TRIM(p_dia) AS UNSIGNED), ots_porcentaje(p_que), ots_porcentaje(p_gan), TRIM(IFNULL(p_cqueda, '')),
            TRIM(IFNULL(p_cutilidad, '')))
    ON DUPLICATE KEY UPDATE cod_2 = VALUES(cod_2), cventas = VALUES(cventas), valor_por = VALUES(valor_por),
      ccomision = VALUES(ccomision), cpremios = VALUES(cpremios), dia_queda = VALUES(dia_queda),
      valor_que = VALUES(valor_que), valor_gan = VALUES(valor_gan), cqueda = VALUES(cqueda), cutilidad = VALUES(cutilidad);
  ELSE
    INSERT INTO porcentaje_sistemas_rec (ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, cpremios,
                                         dia_queda, valor_que, valor_gan, cqueda, cutilidad)
    VALUES (p_sis, v_codigo, TRIM(p_cod2), TRIM(p_cventas), ots_porcentaje(p_por), TRIM(p_ccomision), TRIM(p_cpremios),
            CAST(TRIM(p_dia) AS UNSIGNED), ots_porcentaje(p_que), ots_porcentaje(p_gan), TRIM(IFNULL(p_cqueda, '')),
            TRIM(IFNULL(p_cutilidad, '')))
    ON DUPLICATE KEY UPDATE cod_2 = VALUES(cod_2), cventas = VALUES(cventas), valor_por = VALUES(valor_por),
      ccomision = VALUES(ccomision), cpremios = VALUES(cpremios), dia_queda = VALUES(dia_queda),
      valor_que = VALUES(valor_que), valor_gan = VALUES(valor_gan), cqueda = VALUES(cqueda), cutilidad = VALUES(cutilidad);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE ots_param_copia(IN p_clase CHAR(1), IN p_sis TEXT, IN p_origen TEXT, IN p_destino TEXT,
                                            IN p_cod2 TEXT, IN p_modo TEXT, IN p_usuario TEXT, IN p_banca TEXT,
                                            IN p_token TEXT, OUT p_resp VARCHAR(300))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_rutina VARCHAR(30) DEFAULT IF(p_clase = 'A', 'por_sistemas_age_copia', 'por_sistemas_rec_copia');
  DECLARE v_duenio VARCHAR(10) DEFAULT ots_duenio(p_clase, p_destino);
  DECLARE v_duenio_org VARCHAR(10) DEFAULT ots_duenio(p_clase, p_origen);
  DECLARE v_sis INT UNSIGNED;
  DECLARE v_cventas, v_ccomision, v_cpremios, v_cqueda, v_cutilidad VARCHAR(200);
  DECLARE v_por, v_que, v_gan DECIMAL(6,2);
  DECLARE v_dia TINYINT UNSIGNED;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT(v_rutina, ' ', IFNULL(p_sis, ''), ' ', IFNULL(p_origen, ''), ' -> ',
                                           IFNULL(p_destino, ''), ' cod_2=', IFNULL(p_cod2, '')), 1000);
  SET p_resp = b_identidad_nombra(p_usuario, p_banca, p_token, v_duenio, p_destino, IF(p_clase = 'A', 83, 84));
  IF p_resp = '' AND UPPER(TRIM(IFNULL(p_modo, ''))) <> 'C' THEN
    SET p_resp = 'Modo invalido';
  END IF;
  IF p_resp = '' AND NOT ots_sistema_ok(p_sis, p_banca) THEN
    SET p_resp = 'El sistema no existe';
  END IF;
  IF p_resp = '' AND v_duenio IS NULL THEN
    SET p_resp = IF(p_clase = 'A', 'La agencia no existe', 'El receptor no existe');
  END IF;
  -- The parameters price what the code owes: a bank sets them only for codes strictly below it.
  IF p_resp = '' THEN
    SET p_resp = acc_escritura_error(p_banca, p_usuario, p_clase, p_destino, NULL, NULL);
  END IF;
  IF p_resp = '' THEN
    SET v_sis = CAST(p_sis AS UNSIGNED);
    -- The origin is read only inside the caller's reach.
    IF v_duenio_org IS NOT NULL AND (p_banca = '0001' OR b_subarbol(v_duenio_org, p_banca)) THEN
      CALL ots_param_leer(p_clase, v_sis, p_origen, v_cventas, v_por, v_ccomision, v_cpremios, v_dia, v_que, v_gan,
                          v_cqueda, v_cutilidad);
    END IF;
    IF v_cventas IS NULL THEN
      SET p_resp = '0';
    ELSEIF NOT ots_param_propio(v_sis, p_banca) THEN
      SET p_resp = ots_param_ajeno(v_sis);
    ELSE
      SET p_resp = ots_param_error(v_sis, p_clase, p_destino, p_cod2, v_cventas, v_por, v_ccomision, v_cpremios,
                                   v_dia, v_que, v_gan, v_cqueda, v_cutilidad);
    END IF;
  END IF;
  IF p_resp <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, p_resp);
  ELSE
    CALL ots_param_guardar(p_clase, v_sis, v_duenio, p_destino, p_cod2, v_cventas, v_por, v_ccomision, v_cpremios,
                           v_dia, v_que, v_gan, v_cqueda, v_cutilidad);
    CALL b_auditar('', p_banca, p_usuario, v_texto);
    SET p_resp = '1';
  END IF;
END$$

-- The four writers: the session first, then the shared bodies.
CREATE OR REPLACE FUNCTION por_sistemas_age(p_sis TEXT, p_codigo TEXT, p_cod2 TEXT, p_cventas TEXT, p_por TEXT,
                                            p_ccomision TEXT, p_cpremios TEXT, p_dia TEXT, p_que TEXT, p_gan TEXT,
                                            p_cqueda TEXT, p_modo TEXT, p_cutilidad TEXT, p_usuario TEXT,
                                            p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_resp VARCHAR(300);
  IF b_sesion_ok('por_sistemas_age', 83) <> '' THEN
    RETURN b_sesion_rechazo('por_sistemas_age', 83);
  END IF;
  CALL ots_param('A', p_sis, p_codigo, p_cod2, p_cventas, p_por, p_ccomision, p_cpremios, p_dia, p_que, p_gan,
                 p_cqueda, p_modo, p_cutilidad, p_usuario, p_banca, p_token, v_resp);
  RETURN v_resp;
END$$

CREATE OR REPLACE FUNCTION por_sistemas_rec(p_sis TEXT, p_codigo TEXT, p_cod2 TEXT, p_cventas TEXT, p_por TEXT,
                                            p_ccomision TEXT, p_cpremios TEXT, p_dia TEXT, p_que TEXT, p_gan TEXT,
                                            p_cqueda TEXT, p_modo TEXT, p_cutilidad TEXT, p_usuario TEXT,
                                            p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_resp VARCHAR(300);
  IF b_sesion_ok('por_sistemas_rec', 84) <> '' THEN
    RETURN b_sesion_rechazo('por_sistemas_rec', 84);
  END IF;
  CALL ots_param('R', p_sis, p_codigo, p_cod2, p_cventas, p_por, p_ccomision, p_cpremios, p_dia, p_que, p_gan,
                 p_cqueda, p_modo, p_cutilidad, p_usuario, p_banca, p_token, v_resp);
  RETURN v_resp;
END$$

CREATE OR REPLACE FUNCTION por_sistemas_age_copia(p_sis TEXT, p_origen TEXT, p_destino TEXT, p_cod2 TEXT,
                                                  p_modo TEXT, p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_resp VARCHAR(300);
  IF b_sesion_ok('por_sistemas_age_copia', 83) <> '' THEN
    RETURN b_sesion_rechazo('por_sistemas_age_copia', 83);
  END IF;
  CALL ots_param_copia('A', p_sis, p_origen, p_destino, p_cod2, p_modo, p_usuario, p_banca, p_token, v_resp);
  RETURN v_resp;
END$$

CREATE OR REPLACE FUNCTION por_sistemas_rec_copia(p_sis TEXT, p_origen TEXT, p_destino TEXT, p_cod2 TEXT,
                                                  p_modo TEXT, p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_resp VARCHAR(300);
  IF b_sesion_ok('por_sistemas_rec_copia', 84) <> '' THEN
    RETURN b_sesion_rechazo('por_sistemas_rec_copia', 84);
  END IF;
  CALL ots_param_copia('R', p_sis, p_origen, p_destino, p_cod2, p_modo, p_usuario, p_banca, p_token, v_resp);
  RETURN v_resp;
END$$

DELIMITER ;
