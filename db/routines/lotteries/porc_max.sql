-- A sub-bank's maxima (maximos_receptor, no state): the caps of the values its console gives below
-- itself (b_val_topes).
--   porc_max_crea(sub-bank)               its missing rows, one per lottery of the catalogue, all 0
--                                         (no cap); a second call adds nothing
--   porc_max_copiar(current, source)      the source's maxima become the current sub-bank's
--   DelMax02(sub-bank, lottery), DelMax01(sub-bank)   deletes one row, or all of them
--   porc_max_uno(sub-bank, lottery, v1, v4, v5, v6, v7, v8, v9, v7 again, v9 again, v2, v10, v11, v12,
--                v13, v3, bank)                                   one lottery
--   b_porc_max_todo(sub-bank, bank, set, v1, v4, v5, v6, v7, v8, v9, v9 again, v2, v10, v11, v12, v13,
--                   v3)                                           the lotteries of a set
-- The rules of the other value writers (porc_rec.sql): "=" keeps a value, one "," with no "." is the
-- decimal point, the repeated arguments are not read, a bank other than the head office or the
-- super-user text writes only below itself and within its own maxima. Anything refused changes
-- nothing.
-- Internal: b_porc_max_faltan(sub-bank, OUT created), b_porc_max_pon(...) one row after the checks.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_porc_max_faltan(IN p_receptor TEXT, OUT p_creadas INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO maximos_receptor (codigo_ban, codigo_lot)
  SELECT d.codigo_ban, l.codigo_lot
    FROM datos_banca d
    JOIN loterias_banca2 l
   WHERE d.codigo_ban = p_receptor
     AND NOT EXISTS (SELECT 1 FROM maximos_receptor x WHERE x.codigo_ban = d.codigo_ban AND x.codigo_lot = l.codigo_lot);
  SET p_creadas = ROW_COUNT();
END$$

CREATE OR REPLACE PROCEDURE porc_max_crea(IN p_receptor TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('porc_max_crea ', IFNULL(p_receptor, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_creadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_max_crea', 30);
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, b_sesion_banca(), v_texto, v_codigo);
  CALL b_porc_max_faltan(v_codigo, v_creadas);
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_creadas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE porc_max_copiar(IN p_actual TEXT, IN p_origen TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('porc_max_copiar ', IFNULL(p_actual, ''), ' desde ', IFNULL(p_origen, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_actual, v_origen VARCHAR(10);
  DECLARE v_copiadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_max_copiar', 30);
  SET v_banca = b_sesion_banca();
  START TRANSACTION;
  CALL b_val_receptores_copia(p_actual, p_origen, v_texto, v_actual, v_origen);
  IF NOT EXISTS (SELECT 1 FROM maximos_receptor WHERE codigo_ban = v_origen) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'No Existen Datos para Copiar');
  END IF;
  IF v_banca <> '0001' AND EXISTS (SELECT 1 FROM maximos_receptor o WHERE o.codigo_ban = v_origen
        AND b_val_excede(v_banca, o.codigo_lot, o.valor_por, o.valor_por_ter, o.valor_gan, o.tope_tri, o.tope_ter,
                         o.valor_tri, o.valor_ter, o.valor_pun, o.valor_arr, o.valor_apr_tri, o.valor_vol_tri,
                         o.valor_vol_ter, o.valor_esq_ter)) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'Los valores del origen superan los maximos de su banca');
  END IF;
  INSERT INTO maximos_receptor (codigo_ban, codigo_lot, valor_por, valor_por_ter, valor_gan, tope_tri, tope_ter,
                                valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri,
                                valor_vol_ter, valor_esq_ter)
  SELECT v_actual, o.codigo_lot, o.valor_por, o.valor_por_ter, o.valor_gan, o.tope_tri, o.tope_ter, o.valor_tri,
         o.valor_ter, o.valor_pun, o.valor_arr, o.valor_apr_tri, o.valor_vol_tri, o.valor_vol_ter, o.valor_esq_ter
    FROM maximos_receptor o
   WHERE o.codigo_ban = v_origen
  ON DUPLICATE KEY UPDATE
    valor_por = VALUES(valor_por), valor_por_ter = VALUES(valor_por_ter), valor_gan = VALUES(valor_gan),
    tope_tri = VALUES(tope_tri), tope_ter = VALUES(tope_ter), valor_tri = VALUES(valor_tri),
    valor_ter = VALUES(valor_ter), valor_pun = VALUES(valor_pun), valor_arr = VALUES(valor_arr),
    valor_apr_tri = VALUES(valor_apr_tri), valor_vol_tri = VALUES(valor_vol_tri),
    valor_vol_ter = VALUES(valor_vol_ter), valor_esq_ter = VALUES(valor_esq_ter);
  SET v_copiadas = (SELECT COUNT(*) FROM maximos_receptor WHERE codigo_ban = v_origen);
  CALL b_auditar('', v_banca, b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_copiadas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE DelMax02(IN p_receptor TEXT, IN p_loteria TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('DelMax02 ', IFNULL(p_receptor, ''), ' ', IFNULL(p_loteria, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DelMax02', 30);
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, b_sesion_banca(), v_texto, v_codigo);
  DELETE FROM maximos_receptor WHERE codigo_ban = v_codigo AND codigo_lot = p_loteria;
  SET v_filas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE DelMax01(IN p_receptor TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('DelMax01 ', IFNULL(p_receptor, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DelMax01', 30);
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, b_sesion_banca(), v_texto, v_codigo);
  DELETE FROM maximos_receptor WHERE codigo_ban = v_codigo;
  SET v_filas = ROW_COUNT();
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_porc_max_pon(IN p_receptor TEXT, IN p_loteria TEXT, IN p_central TINYINT,
    IN p_banca TEXT, IN p_texto TEXT,
    IN v1 DECIMAL(14,4), IN v2 DECIMAL(14,4), IN v3 DECIMAL(14,4), IN v4 DECIMAL(14,4), IN v5 DECIMAL(14,4),
    IN v6 DECIMAL(14,4), IN v7 DECIMAL(14,4), IN v8 DECIMAL(14,4), IN v9 DECIMAL(14,4), IN v10 DECIMAL(14,4),
    IN v11 DECIMAL(14,4), IN v12 DECIMAL(14,4), IN v13 DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  CALL b_val_permite(p_central, NULL, NULL, p_banca, p_texto, p_loteria, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10,
                     v11, v12, v13);
  UPDATE maximos_receptor
     SET valor_por = IFNULL(v1, valor_por), valor_por_ter = IFNULL(v2, valor_por_ter), valor_gan = IFNULL(v3, valor_gan),
         tope_tri = IFNULL(v4, tope_tri), tope_ter = IFNULL(v5, tope_ter), valor_tri = IFNULL(v6, valor_tri),
         valor_ter = IFNULL(v7, valor_ter), valor_pun = IFNULL(v8, valor_pun), valor_arr = IFNULL(v9, valor_arr),
         valor_apr_tri = IFNULL(v10, valor_apr_tri), valor_vol_tri = IFNULL(v11, valor_vol_tri),
         valor_vol_ter = IFNULL(v12, valor_vol_ter), valor_esq_ter = IFNULL(v13, valor_esq_ter)
   WHERE codigo_ban = p_receptor AND codigo_lot = p_loteria;
END$$

CREATE OR REPLACE PROCEDURE porc_max_uno(IN p_receptor TEXT, IN p_loteria TEXT, IN p_v1 TEXT,
    IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT, IN p_v7b TEXT,
    IN p_v9b TEXT, IN p_v2 TEXT, IN p_v10 TEXT, IN p_v11 TEXT, IN p_v12 TEXT, IN p_v13 TEXT, IN p_v3 TEXT,
    IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'porc_max_uno', p_receptor, p_loteria, 'valores=',
      CONCAT_WS('/', p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13));
  DECLARE v_sesion VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_receptor VARCHAR(10);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_estado CHAR(1);   -- maxima have no state: stays NULL
  DECLARE v_creadas INT;
  DECLARE v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13 DECIMAL(14,4);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_max_uno', 30);
  SET v_sesion = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, p_banca, v_texto, v_receptor);
  CALL b_val_loteria_exige(p_loteria, v_texto, v_loteria);
  CALL b_val_lee_todos(NULL, p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13,
                       v_sesion, v_usuario, v_texto, v_estado, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                       v12, v13);
  CALL b_porc_max_faltan(v_receptor, v_creadas);
  CALL b_porc_max_pon(v_receptor, v_loteria, b_val_central(p_banca), p_banca, v_texto,
                      v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
  CALL b_auditar('', v_sesion, v_usuario, v_texto);
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_porc_max_todo(IN p_receptor TEXT, IN p_banca TEXT, IN p_conjunto TEXT, IN p_v1 TEXT,
    IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT, IN p_v9b TEXT,
    IN p_v2 TEXT, IN p_v10 TEXT, IN p_v11 TEXT, IN p_v12 TEXT, IN p_v13 TEXT, IN p_v3 TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_porc_max_todo', p_receptor, 'loterias=', p_conjunto, 'valores=',
      CONCAT_WS('/', p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13));
  DECLARE v_sesion VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_receptor VARCHAR(10);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_estado CHAR(1);   -- maxima have no state: stays NULL
  DECLARE v_central TINYINT;
  DECLARE v_creadas INT;
  DECLARE v_filas INT DEFAULT 0;
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13 DECIMAL(14,4);
  DECLARE c_loterias CURSOR FOR
    SELECT codigo_lot FROM maximos_receptor
     WHERE codigo_ban = v_receptor AND b_val_en_conjunto(p_conjunto, codigo_lot)
     ORDER BY codigo_lot;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_porc_max_todo', 30);
  SET v_sesion = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  CALL b_val_receptor_exige(p_receptor, p_banca, v_texto, v_receptor);
  IF TRIM(IFNULL(p_conjunto, '')) = '' THEN
    CALL b_rechazo(v_sesion, v_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  SET v_central = b_val_central(p_banca);
  CALL b_val_lee_todos(NULL, p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13,
                       v_sesion, v_usuario, v_texto, v_estado, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                       v12, v13);
  CALL b_porc_max_faltan(v_receptor, v_creadas);
  OPEN c_loterias;
  filas: LOOP
    FETCH c_loterias INTO v_loteria;
    IF v_fin THEN
      LEAVE filas;
    END IF;
    CALL b_porc_max_pon(v_receptor, v_loteria, v_central, p_banca, v_texto,
                        v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
    SET v_filas = v_filas + 1;
  END LOOP;
  CLOSE c_loterias;
  CALL b_auditar('', v_sesion, v_usuario, CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

DELIMITER ;
