-- The agency value writers:
--   porc_age_uno(agency, lottery, v1, state, v4, v5, v6, v7, v8, v9, v7 again, v9 again, v2, v10, v11,
--                v12, v13, v3, bank)                               one lottery
--   b_porc_age_todo(agency, bank, set, v1, v4, v5, v6, v7, v8, v9, v9 again, v2, v10, v11, v12, v13,
--                   v3, state)                                     the lotteries of a set
-- Each value argument "=" (or empty) keeps the stored value; any other text is read by the one amount
-- rule (b_val_lee: "12,5" is 12.5, "1,500" is 1500, no sign, four decimals, values 1 to 3 whole
-- percentages); the repeated arguments are not read. The state "=" keeps it,
-- "A"/"D" sets it. The bank argument is the console's bank or, for a super user, the super-user text:
-- the agency must lie in that bank's sub-tree (b_banca_alcance); only the head office and the
-- super-user text change a state (elsewhere it must be "=" or the stored one) and go without caps;
-- any other bank's new values must not exceed its maxima (maximos_receptor, a cap of 0 does not
-- limit). Missing rows are created first. Anything refused changes nothing.
-- b_porc_age_pon(...) writes one row after those checks (internal).
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_porc_age_pon(IN p_agencia TEXT, IN p_loteria TEXT, IN p_estado CHAR(1),
    IN p_central TINYINT, IN p_banca TEXT, IN p_texto TEXT,
    IN v1 DECIMAL(14,4), IN v2 DECIMAL(14,4), IN v3 DECIMAL(14,4), IN v4 DECIMAL(14,4), IN v5 DECIMAL(14,4),
    IN v6 DECIMAL(14,4), IN v7 DECIMAL(14,4), IN v8 DECIMAL(14,4), IN v9 DECIMAL(14,4), IN v10 DECIMAL(14,4),
    IN v11 DECIMAL(14,4), IN v12 DECIMAL(14,4), IN v13 DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_actual CHAR(1);
  SET v_actual = (SELECT estado_lot FROM porcentaje_agencia
                   WHERE codigo_age = p_agencia AND codigo_lot = p_loteria FOR UPDATE);
  CALL b_val_permite(p_central, p_estado, v_actual, p_banca, p_texto, p_loteria, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10,
                     v11, v12, v13);
  UPDATE porcentaje_agencia
     SET estado_lot = IFNULL(p_estado, estado_lot),
         valor_por = IFNULL(v1, valor_por), valor_por_ter = IFNULL(v2, valor_por_ter), valor_gan = IFNULL(v3, valor_gan),
         tope_tri = IFNULL(v4, tope_tri), tope_ter = IFNULL(v5, tope_ter), valor_tri = IFNULL(v6, valor_tri),
         valor_ter = IFNULL(v7, valor_ter), valor_pun = IFNULL(v8, valor_pun), valor_arr = IFNULL(v9, valor_arr),
         valor_apr_tri = IFNULL(v10, valor_apr_tri), valor_vol_tri = IFNULL(v11, valor_vol_tri),
         valor_vol_ter = IFNULL(v12, valor_vol_ter), valor_esq_ter = IFNULL(v13, valor_esq_ter)
   WHERE codigo_age = p_agencia AND codigo_lot = p_loteria;
END$$

CREATE OR REPLACE PROCEDURE porc_age_uno(IN p_agencia TEXT, IN p_loteria TEXT, IN p_v1 TEXT, IN p_estado TEXT,
    IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT, IN p_v7b TEXT,
    IN p_v9b TEXT, IN p_v2 TEXT, IN p_v10 TEXT, IN p_v11 TEXT, IN p_v12 TEXT, IN p_v13 TEXT, IN p_v3 TEXT,
    IN p_banca TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'porc_age_uno', p_agencia, p_loteria, 'estado=', p_estado, 'valores=',
      CONCAT_WS('/', p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13));
  DECLARE v_sesion VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_estado CHAR(1);
  DECLARE v_creadas INT;
  DECLARE v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13 DECIMAL(14,4);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_age_uno', 26);
  SET v_sesion = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  CALL b_val_agencia_exige(p_agencia, p_banca, v_texto, v_agencia);
  CALL b_val_loteria_exige(p_loteria, v_texto, v_loteria);
  CALL b_val_lee_todos(p_estado, p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13,
                       v_sesion, v_usuario, v_texto, v_estado, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                       v12, v13);
  CALL b_porc_age_faltan(v_agencia, v_creadas);
  CALL b_porc_age_pon(v_agencia, v_loteria, v_estado, b_val_central(p_banca), p_banca, v_texto,
                      v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
  CALL b_auditar('', v_sesion, v_usuario, v_texto);
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_porc_age_todo(IN p_agencia TEXT, IN p_banca TEXT, IN p_conjunto TEXT, IN p_v1 TEXT,
    IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT, IN p_v9b TEXT,
    IN p_v2 TEXT, IN p_v10 TEXT, IN p_v11 TEXT, IN p_v12 TEXT, IN p_v13 TEXT, IN p_v3 TEXT, IN p_estado TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_porc_age_todo', p_agencia, 'loterias=', p_conjunto, 'estado=',
      p_estado, 'valores=', CONCAT_WS('/', p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11,
      p_v12, p_v13));
  DECLARE v_sesion VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_estado CHAR(1);
  DECLARE v_central TINYINT;
  DECLARE v_creadas INT;
  DECLARE v_filas INT DEFAULT 0;
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13 DECIMAL(14,4);
  DECLARE c_loterias CURSOR FOR
    SELECT codigo_lot FROM porcentaje_agencia
     WHERE codigo_age = v_agencia AND b_val_en_conjunto(p_conjunto, codigo_lot)
     ORDER BY codigo_lot;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_porc_age_todo', 26);
  SET v_sesion = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  CALL b_val_agencia_exige(p_agencia, p_banca, v_texto, v_agencia);
  IF TRIM(IFNULL(p_conjunto, '')) = '' THEN
    CALL b_rechazo(v_sesion, v_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  SET v_central = b_val_central(p_banca);
  CALL b_val_lee_todos(p_estado, p_v1, p_v2, p_v3, p_v4, p_v5, p_v6, p_v7, p_v8, p_v9, p_v10, p_v11, p_v12, p_v13,
                       v_sesion, v_usuario, v_texto, v_estado, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                       v12, v13);
  CALL b_porc_age_faltan(v_agencia, v_creadas);
  OPEN c_loterias;
  filas: LOOP
    FETCH c_loterias INTO v_loteria;
    IF v_fin THEN
      LEAVE filas;
    END IF;
    CALL b_porc_age_pon(v_agencia, v_loteria, v_estado, v_central, p_banca, v_texto,
                        v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
    SET v_filas = v_filas + 1;
  END LOOP;
  CLOSE c_loterias;
  CALL b_auditar('', v_sesion, v_usuario, CONCAT(v_texto, ' filas=', v_filas));
  COMMIT;
END$$

DELIMITER ;
