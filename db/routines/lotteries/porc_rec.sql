-- A sub-bank's percentages, limits and prize values (porcentaje_receptor; codigo_age holds the
-- sub-bank's code):
--   porc_rec_crea(sub-bank)               its missing rows, one per lottery of the catalogue, each a
--                                         copy of its parent's row for that lottery (zeros and state
--                                         'D' without one); a second call adds nothing
--   porc_rec_copiar(current, source)      the source's values become the current sub-bank's
--   DelPor02(sub-bank, lottery), DelPor01(sub-bank)   deletes one row, or all of them
--   porc_rec_uno(sub-bank, lottery, v1, state, v3, v4, v5, v6, v7, v8, v9, v8 again, v9 again, v2,
--                v10, v11, v12, v13, bank)                        one lottery
--   b_porc_rec_todo(sub-bank, bank, set, v1, v4, v5, v6, v7, v8, v9, v9 again, v2, v10, v11, v12, v13,
--                   v3, state)                                    the lotteries of a set
-- The writers follow the agency writers' rules (porc_age_uno.sql): "=" keeps a value, one "," with no
-- "." is the decimal point, the repeated arguments are not read, the state changes only at the head
-- office or with the super-user text, any other bank stays within its maxima and writes only below
-- itself (b_val_receptor). The routines without a bank argument act for the session's bank. Anything
-- refused changes nothing.
-- Internal: b_porc_rec_faltan(sub-bank, OUT created) the insert of the missing rows;
-- b_porc_rec_pon(...) writes one row after the checks.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_porc_rec_faltan(IN p_receptor TEXT, OUT p_creadas INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, tope_tri,
                                   tope_ter, valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri,
                                   valor_vol_ter, valor_esq_ter, tope_4cf)
  SELECT d.codigo_ban, l.codigo_lot, IFNULL(p.estado_lot, 'D'), IFNULL(p.valor_por, 0), IFNULL(p.valor_por_ter, 0),
         IFNULL(p.valor_gan, 0), IFNULL(p.tope_tri, 0), IFNULL(p.tope_ter, 0), IFNULL(p.valor_tri, 0),
         IFNULL(p.valor_ter, 0), IFNULL(p.valor_pun, 0), IFNULL(p.valor_arr, 0), IFNULL(p.valor_apr_tri, 0),
         IFNULL(p.valor_vol_tri, 0), IFNULL(p.valor_vol_ter, 0), IFNULL(p.valor_esq_ter, 0), IFNULL(p.tope_4cf, 0)
    FROM datos_banca d
    JOIN loterias_banca2 l
    LEFT JOIN porcentaje_receptor p ON p.codigo_age = d.codigo_pad AND p.codigo_lot = l.codigo_lot
   WHERE d.codigo_ban = p_receptor
     AND NOT EXISTS (SELECT 1 FROM porcentaje_receptor x WHERE x.codigo_age = d.codigo_ban AND x.codigo_lot = l.codigo_lot);
  SET p_creadas = ROW_COUNT();
END$$

CREATE OR REPLACE PROCEDURE porc_rec_crea(IN p_receptor TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('porc_rec_crea ', IFNULL(p_receptor, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_creadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_rec_crea', 30);
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, b_sesion_banca(), v_texto, v_codigo);
  CALL b_porc_rec_faltan(v_codigo, v_creadas);
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_creadas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE porc_rec_copiar(IN p_actual TEXT, IN p_origen TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('porc_rec_copiar ', IFNULL(p_actual, ''), ' desde ', IFNULL(p_origen, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_central TINYINT;
  DECLARE v_actual, v_origen VARCHAR(10);
  DECLARE v_copiadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_rec_copiar', 30);
  SET v_banca = b_sesion_banca();
  SET v_central = v_banca = '0001';
  START TRANSACTION;
  CALL b_val_receptores_copia(p_actual, p_origen, v_texto, v_actual, v_origen);
  IF NOT EXISTS (SELECT 1 FROM porcentaje_receptor WHERE codigo_age = v_origen) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'No Existen Datos para Copiar');
  END IF;
  IF NOT v_central AND EXISTS (SELECT 1 FROM porcentaje_receptor o WHERE o.codigo_age = v_origen
        AND b_val_excede(v_banca, o.codigo_lot, o.valor_por, o.valor_por_ter, o.valor_gan, o.tope_tri, o.tope_ter,
                         o.valor_tri, o.valor_ter, o.valor_pun, o.valor_arr, o.valor_apr_tri, o.valor_vol_tri,
                         o.valor_vol_ter, o.valor_esq_ter)) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'Los valores del origen superan los maximos de su banca');
  END IF;
  INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, tope_tri,
                                   tope_ter, valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri,
                                   valor_vol_ter, valor_esq_ter, tope_4cf)
  SELECT v_actual, o.codigo_lot, o.estado_lot, o.valor_por, o.valor_por_ter, o.valor_gan, o.tope_tri, o.tope_ter,
         o.valor_tri, o.valor_ter, o.valor_pun, o.valor_arr, o.valor_apr_tri, o.valor_vol_tri, o.valor_vol_ter,
         o.valor_esq_ter, o.tope_4cf
    FROM porcentaje_receptor o
   WHERE o.codigo_age = v_origen
  ON DUPLICATE KEY UPDATE
    estado_lot = IF(v_central, VALUES(estado_lot), porcentaje_receptor.estado_lot),
    valor_por = VALUES(valor_por), valor_por_ter = VALUES(valor_por_ter), valor_gan = VALUES(valor_gan),
    tope_tri = VALUES(tope_tri), tope_ter = VALUES(tope_ter), valor_tri = VALUES(valor_tri),
    valor_ter = VALUES(valor_ter), valor_pun = VALUES(valor_pun), valor_arr = VALUES(valor_arr),
    valor_apr_tri = VALUES(valor_apr_tri), valor_vol_tri = VALUES(valor_vol_tri),
    valor_vol_ter = VALUES(valor_vol_ter), valor_esq_ter = VALUES(valor_esq_ter), tope_4cf = VALUES(tope_4cf);
  SET v_copiadas = (SELECT COUNT(*) FROM porcentaje_receptor WHERE codigo_age = v_origen);
  CALL b_auditar('', v_banca, b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_copiadas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE DelPor02(IN p_receptor TEXT, IN p_loteria TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('DelPor02 ', IFNULL(p_receptor, ''), ' ', IFNULL(p_loteria, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DelPor02', 30);
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, b_sesion_banca(), v_texto, v_codigo);
  DELETE FROM porcentaje_receptor WHERE codigo_age = v_codigo AND codigo_lot = p_loteria;
  SET v_filas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE DelPor01(IN p_receptor TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('DelPor01 ', IFNULL(p_receptor, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DelPor01', 30);
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, b_sesion_banca(), v_texto, v_codigo);
  DELETE FROM porcentaje_receptor WHERE codigo_age = v_codigo;
  SET v_filas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_porc_rec_pon(IN p_receptor TEXT, IN p_loteria TEXT, IN p_estado CHAR(1),
    IN p_central TINYINT, IN p_banca TEXT, IN p_texto TEXT,
    IN v1 DECIMAL(14,4), IN v2 DECIMAL(14,4), IN v3 DECIMAL(14,4), IN v4 DECIMAL(14,4), IN v5 DECIMAL(14,4),
    IN v6 DECIMAL(14,4), IN v7 DECIMAL(14,4), IN v8 DECIMAL(14,4), IN v9 DECIMAL(14,4), IN v10 DECIMAL(14,4),
    IN v11 DECIMAL(14,4), IN v12 DECIMAL(14,4), IN v13 DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_actual CHAR(1);
  SET v_actual = (SELECT estado_lot FROM porcentaje_receptor
                   WHERE codigo_age = p_receptor AND codigo_lot = p_loteria FOR UPDATE);
  CALL b_val_permite(p_central, p_estado, v_actual, p_banca, p_texto, p_loteria, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10,
                     v11, v12, v13);
  UPDATE porcentaje_receptor
     SET estado_lot = IFNULL(p_estado, estado_lot),
         valor_por = IFNULL(v1, valor_por), valor_por_ter = IFNULL(v2, valor_por_ter), valor_gan = IFNULL(v3, valor_gan),
         tope_tri = IFNULL(v4, tope_tri), tope_ter = IFNULL(v5, tope_ter), valor_tri = IFNULL(v6, valor_tri),
         valor_ter = IFNULL(v7, valor_ter), valor_pun = IFNULL(v8, valor_pun), valor_arr = IFNULL(v9, valor_arr),
         valor_apr_tri = IFNULL(v10, valor_apr_tri), valor_vol_tri = IFNULL(v11, valor_vol_tri),
         valor_vol_ter = IFNULL(v12, valor_vol_ter), valor_esq_ter = IFNULL(v13, valor_esq_ter)
   WHERE codigo_age = p_receptor AND codigo_lot = p_loteria;
END$$

CREATE OR REPLACE PROCEDURE porc_rec_uno(IN p_receptor TEXT, IN p_loteria TEXT, IN p_v1 TEXT, IN p_estado TEXT,
    IN p_v3 TEXT, IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT,
    IN p_v8b TEXT, IN p_v9b TEXT, IN p_v2 TEXT, IN p_v10 TEXT, IN p_v11 TEXT, IN p_v12 TEXT, IN p_v13 TEXT,
    IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'porc_rec_uno', p_receptor, p_loteria, 'estado=', p_estado, 'valores=',
      CONCAT_WS('/', p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13));
  DECLARE v_sesion VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_receptor VARCHAR(10);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_estado CHAR(1);
  DECLARE v_creadas INT;
  DECLARE v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13 DECIMAL(14,4);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_rec_uno', 30);
  SET v_sesion = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, p_banca, v_texto, v_receptor);
  CALL b_val_loteria_exige(p_loteria, v_texto, v_loteria);
  CALL b_val_lee_todos(p_estado, p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13,
                       v_sesion, v_usuario, v_texto, v_estado, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                       v12, v13);
  CALL b_porc_rec_faltan(v_receptor, v_creadas);
  CALL b_porc_rec_pon(v_receptor, v_loteria, v_estado, b_val_central(p_banca), p_banca, v_texto,
                      v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
  CALL b_auditar('', v_sesion, v_usuario, v_texto);
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_porc_rec_todo(IN p_receptor TEXT, IN p_banca TEXT, IN p_conjunto TEXT, IN p_v1 TEXT,
    IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT, IN p_v9b TEXT,
    IN p_v2 TEXT, IN p_v10 TEXT, IN p_v11 TEXT, IN p_v12 TEXT, IN p_v13 TEXT, IN p_v3 TEXT, IN p_estado TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_porc_rec_todo', p_receptor, 'loterias=', p_conjunto, 'estado=',
      p_estado, 'valores=', CONCAT_WS('/', p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11,
      p_v12, p_v13));
  DECLARE v_sesion VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_receptor VARCHAR(10);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_estado CHAR(1);
  DECLARE v_central TINYINT;
  DECLARE v_creadas INT;
  DECLARE v_filas INT DEFAULT 0;
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13 DECIMAL(14,4);
  DECLARE c_loterias CURSOR FOR
    SELECT codigo_lot FROM porcentaje_receptor
     WHERE codigo_age = v_receptor AND b_val_en_conjunto(p_conjunto, codigo_lot)
     ORDER BY codigo_lot;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_porc_rec_todo', 30);
  SET v_sesion = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, p_banca, v_texto, v_receptor);
  IF TRIM(IFNULL(p_conjunto, '')) = '' THEN
    CALL b_rechazo(v_sesion, v_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  SET v_central = b_val_central(p_banca);
  CALL b_val_lee_todos(p_estado, p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13,
                       v_sesion, v_usuario, v_texto, v_estado, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                       v12, v13);
  CALL b_porc_rec_faltan(v_receptor, v_creadas);
  OPEN c_loterias;
  filas: LOOP
    FETCH c_loterias INTO v_loteria;
    IF v_fin THEN
      LEAVE filas;
    END IF;
    CALL b_porc_rec_pon(v_receptor, v_loteria, v_estado, v_central, p_banca, v_texto,
                        v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
    SET v_filas = v_filas + 1;
  END LOOP;
  CLOSE c_loterias;
  CALL b_auditar('', v_sesion, v_usuario, CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

DELIMITER ;
