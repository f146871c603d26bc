-- The import of one line of an other system's results.
--
--   his_sistemas_pro(system, day, cod_2, C2..C10, user, bank, token)          procedure, right 85
--       Refused ('45000' with the text, nothing written): the session, a failed identity, an id that is
--       no system (es_sist > 0), a day that does not read or lies in the future, an empty cod_2.
--       cod_2 is looked up among the system's agencies, then its sub-banks. A code outside the bank's
--       sub-tree, or no code at all, sends the line to sistemas_sin_codigo, counted nowhere. Otherwise the
--       code's formulas give its figures (ots_figuras) and its row of (system, day) is written, replacing
--       whatever the same cod_2 left there before: sending a grid again counts each line once. Nothing
--       reaches the accounts until the closing (his_sistemas_fin). Rows of a day already closed keep
--       their id_cargo until the closing is made again or deleted.
--
-- Internal:
--   ots_importar(system, day, cod_2, C2..C10 as read, user, bank)   the write, checks done; the demo's
--       loader calls it as the administrator.
--   ots_figuras(kind, system, code, values JSON, OUT ventas, comision, premios, queda, utilidad,
--       utilidad_total, error): the figures of a line through the code's parameters, in this order:
--       VENTAS = cventas, COMISION = ccomision, PREMIOS = cpremios, QUEDA = cqueda when dia_queda is not
--       0 (else 0), utilidad = cutilidad or, when empty, VENTAS - COMISION - PREMIOS; each formula sees
--       C2..C10, POR, QUE, GAN and the figures computed before it (0 until then). utilidad_total =
--       utilidad - ROUND(utilidad x GAN / 100, 2).
--   ots_bloquear_dia(system, day)   the 'sis:<id>:<day>' row of bloqueos: imports and closings of one
--       system and day run one at a time. Taken before any 'acc:' row.
DELIMITER $$

CREATE OR REPLACE PROCEDURE ots_bloquear_dia(IN p_sis INT UNSIGNED, IN p_dia DATE)
  MODIFIES SQL DATA
BEGIN
  DECLARE v INT;
  DECLARE v_clave VARCHAR(80) DEFAULT CONCAT('sis:', p_sis, ':', p_dia);
  IF NOT EXISTS (SELECT 1 FROM bloqueos WHERE clave = v_clave) THEN
    INSERT IGNORE INTO bloqueos (clave) VALUES (v_clave);
  END IF;
  SELECT COUNT(*) INTO v FROM bloqueos WHERE clave = v_clave FOR UPDATE;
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
  CALL ots_param_leer(p_clase, p_sis, p_codigo, v_cventas, v_por, v_ccomision, v_cpremios, v_dia, v_que, v_gan,
                      v_cqueda, v_cutilidad);
  SET v_vals = JSON_SET(p_valores, '$.POR', CAST(v_por AS CHAR), '$.QUE', CAST(v_que AS CHAR),
                        '$.GAN', CAST(v_gan AS CHAR), '$.VENTAS', '0', '$.COMISION', '0', '$.PREMIOS', '0',
                        '$.QUEDA', '0');
  CALL ots_evaluar(v_cventas, v_vals, p_ventas, p_error);
  SET v_vals = JSON_SET(v_vals, '$.VENTAS', CAST(p_ventas AS CHAR));
  CALL ots_evaluar(v_ccomision, v_vals, p_comision, v_f);
  SET p_error = p_error OR v_f, v_vals = JSON_SET(v_vals, '$.COMISION', CAST(p_comision AS CHAR));
  CALL ots_evaluar(v_cpremios, v_vals, p_premios, v_f);
  SET p_error = p_error OR v_f, v_vals = JSON_SET(v_vals, '$.PREMIOS', CAST(p_premios AS CHAR));
  SET p_queda = 0;
  IF v_dia <> 0 AND v_cqueda <> '' THEN
    CALL ots_evaluar(v_cqueda, v_vals, p_queda, v_f);
    SET p_error = p_error OR v_f, v_vals = JSON_SET(v_vals, '$.QUEDA', CAST(p_queda AS CHAR));
  END IF;
  IF v_cutilidad = '' THEN
    SET p_utilidad = p_ventas - p_comision - p_premios;
  ELSE
    CALL ots_evaluar(v_cutilidad, v_vals, p_utilidad, v_f);
    SET p_error = p_error OR v_f;
  END IF;
  SET p_total = p_utilidad - ROUND(p_utilidad * v_gan / 100, 2);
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
  DECLARE v_vals TEXT DEFAULT '{}';
  DECLARE v_i INT DEFAULT 2;
  DECLARE v_c TEXT;
  DECLARE v_ventas, v_comision, v_premios, v_queda, v_utilidad, v_total DECIMAL(14,2);
  DECLARE v_error TINYINT;

  SET v_codigo = (SELECT cod_agencia FROM porcentaje_sistemas_age WHERE ide_sistema = p_sis AND cod_2 = p_cod2);
  IF v_codigo IS NOT NULL THEN
    SET v_clase = 'A', v_duenio = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = v_codigo);
  ELSE
    SET v_codigo = (SELECT cod_agencia FROM porcentaje_sistemas_rec WHERE ide_sistema = p_sis AND cod_2 = p_cod2);
    SET v_clase = 'R', v_duenio = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = v_codigo);
  END IF;

  CALL ots_bloquear_dia(p_sis, p_dia);
  -- Whatever this cod_2 left for the day goes first: the same line sent again replaces itself.
  DELETE FROM historico_sistemas_age WHERE id_sistema = p_sis AND fecha = p_dia AND cod_2 = p_cod2;
  DELETE FROM historico_sistemas_rec WHERE id_sistema = p_sis AND fecha = p_dia AND cod_2 = p_cod2 AND origen = 'I';
  DELETE FROM sistemas_sin_codigo WHERE id_sistema = p_sis AND fecha = p_dia AND cod_2 = p_cod2;

  IF v_duenio IS NULL OR (p_banca <> '0001' AND NOT b_subarbol(v_duenio, p_banca)) THEN
    INSERT INTO sistemas_sin_codigo (id_sistema, fecha, cod_2, banca, usuario, motivo, valores, fecha_car)
    VALUES (p_sis, p_dia, p_cod2, p_banca, p_usuario,
            IF(v_duenio IS NULL, 'Codigo alterno desconocido', 'Codigo fuera de su red'),
            LEFT(CONCAT_WS('|', p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10), 1000),
            TIMESTAMP(hoy(), ahora()));
  ELSE
    -- C2..C10 as numbers: an empty field is 0, one that does not read is JSON null (0, and the row
    -- flagged, if a formula uses it).
    WHILE v_i <= 10 DO
      SET v_c = ELT(v_i - 1, p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10);
      SET v_vals = JSON_SET(v_vals, CONCAT('$.C', v_i),
                            IF(TRIM(IFNULL(v_c, '')) = '', '0', CAST(acc_monto(v_c, 1) AS CHAR)));
      SET v_i = v_i + 1;
    END WHILE;
    CALL ots_figuras(v_clase, p_sis, v_codigo, v_vals, v_ventas, v_comision, v_premios, v_queda, v_utilidad,
                     v_total, v_error);
    IF v_clase = 'A' THEN
      INSERT INTO historico_sistemas_age (id_sistema, fecha, cod_agencia, cod_banca, cod_2, ventas, comision, premios,
                                          utilidad, utilidad_total, queda, error_formula, origen)
      VALUES (p_sis, p_dia, v_codigo, v_duenio, p_cod2, v_ventas, v_comision, v_premios, v_utilidad, v_total, v_queda,
              v_error, 'I')
      ON DUPLICATE KEY UPDATE cod_banca = VALUES(cod_banca), cod_2 = VALUES(cod_2), ventas = VALUES(ventas),
        comision = VALUES(comision), premios = VALUES(premios), utilidad = VALUES(utilidad),
        utilidad_total = VALUES(utilidad_total), queda = VALUES(queda), error_formula = VALUES(error_formula);
    ELSE
      INSERT INTO historico_sistemas_rec (id_sistema, fecha, cod_agencia, cod_padre, niv_ban, cod_2, ventas, comision,
                                          premios, utilidad, utilidad_total, queda, error_formula, origen)
      SELECT p_sis, p_dia, v_codigo, IF(d.codigo_pad = '0001', '', d.codigo_pad), b_niv_rec(v_codigo), p_cod2,
             v_ventas, v_comision, v_premios, v_utilidad, v_total, v_queda, v_error, 'I'
        FROM datos_banca d WHERE d.codigo_ban = v_codigo
      ON DUPLICATE KEY UPDATE cod_padre = VALUES(cod_padre), niv_ban = VALUES(niv_ban), cod_2 = VALUES(cod_2),
        ventas = VALUES(ventas), comision = VALUES(comision), premios = VALUES(premios), utilidad = VALUES(utilidad),
        utilidad_total = VALUES(utilidad_total), queda = VALUES(queda), error_formula = VALUES(error_formula),
        origen = 'I';
    END IF;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE his_sistemas_pro(IN p_sis TEXT, IN p_fecha TEXT, IN p_cod2 TEXT, IN p_c2 TEXT,
                                             IN p_c3 TEXT, IN p_c4 TEXT, IN p_c5 TEXT, IN p_c6 TEXT, IN p_c7 TEXT,
                                             IN p_c8 TEXT, IN p_c9 TEXT, IN p_c10 TEXT, IN p_usuario TEXT,
                                             IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200);
  DECLARE v_dia DATE;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('his_sistemas_pro ', IFNULL(p_sis, ''), ' ', IFNULL(p_fecha, ''), ' ',
                                           IFNULL(p_cod2, ''), ' [', CONCAT_WS('|', p_c2, p_c3, p_c4, p_c5, p_c6,
                                                                               p_c7, p_c8, p_c9, p_c10), ']'), 1000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('his_sistemas_pro', 85);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, NULL, 85);
  IF v_err = '' AND NOT ots_sistema_ok(p_sis) THEN
    SET v_err = 'El sistema no existe';
  END IF;
  IF v_err = '' THEN
    SET v_dia = b_pre_fecha(p_fecha);
    IF v_dia IS NULL THEN
      SET v_err = 'Fecha invalida';
    ELSEIF v_dia > hoy() THEN
      SET v_err = 'No puede importar resultados de dias futuros';
    END IF;
  END IF;
  IF v_err = '' AND (TRIM(IFNULL(p_cod2, '')) = '' OR CHAR_LENGTH(TRIM(p_cod2)) > 30) THEN
    SET v_err = 'Codigo alterno invalido';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  START TRANSACTION;
  CALL ots_importar(CAST(p_sis AS UNSIGNED), v_dia, TRIM(p_cod2), p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9,
                    p_c10, p_usuario, p_banca);
  CALL b_auditar('', p_banca, p_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
