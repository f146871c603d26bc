-- b_lot_cam_est(set, state, user, bank, token): the lottery activation's save. Sets estado_lot to
-- state ('A' active, 'D' inactive) for the lotteries the set names:
--   'T'                      every lottery;
--   'O-' + values            every lottery of the listed operators (operadora);
--   'P-' + values            every lottery of the listed products (producto);
--   otherwise                the lotteries whose id is listed.
-- A list is its values each followed by ','; a value listed twice (the form lists an operator once per
-- state) is applied once, and a value that names no lottery refuses the call. Only a super user of the
-- head office, with the activation's right (60), changes states; everything is checked before the
-- first change, and a refusal changes nothing.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_lot_cam_est(IN p_conjunto TEXT, IN p_estado TEXT, IN p_usuario TEXT,
                                          IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('b_lot_cam_est ', IFNULL(p_conjunto, ''), ' estado=', IFNULL(p_estado, ''));
  DECLARE v_err VARCHAR(200);
  DECLARE v_clase CHAR(1) DEFAULT 'L';      -- 'T' all, 'O' operators, 'P' products, 'L' ids
  DECLARE v_resto, v_item TEXT;
  DECLARE v_vistos TEXT DEFAULT ',';
  DECLARE v_valores INT DEFAULT 0;
  DECLARE v_loterias INT DEFAULT 0;         -- lotteries the set names
  DECLARE v_n INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_lot_cam_est', 60);
  SET p_conjunto = TRIM(IFNULL(p_conjunto, '')), p_estado = TRIM(IFNULL(p_estado, ''));
  START TRANSACTION;
  SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 60);
  IF v_err = '' AND p_banca <> '0001' THEN
    SET v_err = 'Solo la banca central puede activar o desactivar loterias';
  ELSEIF v_err = '' AND NOT b_es_super((SELECT nivel_ban FROM usuarios_banca
                                         WHERE codigo_ban = p_banca AND usuario_ban = p_usuario)) THEN
    SET v_err = 'Solo un super usuario puede activar o desactivar loterias';
  ELSEIF v_err = '' AND BINARY p_estado NOT IN ('A', 'D') THEN
    SET v_err = 'El estado debe ser A o D';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;

  IF p_conjunto = 'T' THEN
    SET v_clase = 'T';
  ELSEIF LEFT(p_conjunto, 2) IN ('O-', 'P-') THEN
    SET v_clase = UPPER(LEFT(p_conjunto, 1)), v_resto = SUBSTRING(p_conjunto, 3);
  ELSE
    SET v_resto = p_conjunto;
  END IF;

  IF v_clase = 'T' THEN
    SET v_loterias = (SELECT COUNT(*) FROM loterias_banca2), v_valores = 1;
    UPDATE loterias_banca2 SET estado_lot = p_estado;
  ELSE
    SET v_resto = CONCAT(v_resto, ',');
    WHILE v_resto <> '' DO
      SET v_item = SUBSTRING_INDEX(v_resto, ',', 1);
      SET v_resto = SUBSTRING(v_resto, CHAR_LENGTH(v_item) + 2);
      SET v_item = TRIM(v_item);
      IF v_item <> '' AND LOCATE(CONCAT(',', v_item, ','), v_vistos) = 0 THEN
        SET v_vistos = CONCAT(v_vistos, v_item, ','), v_valores = v_valores + 1;
        SET v_n = (SELECT COUNT(*) FROM loterias_banca2
                    WHERE CASE v_clase WHEN 'O' THEN operadora = v_item WHEN 'P' THEN producto = v_item
                                       ELSE id = v_item END);
        IF v_n = 0 THEN
          CALL b_rechazo(p_banca, p_usuario, v_texto,
                         LEFT(CONCAT(CASE v_clase WHEN 'O' THEN 'La operadora ' WHEN 'P' THEN 'El producto '
                                                  ELSE 'La loteria ' END, v_item,
                                     IF(v_clase = 'L', ' no existe', ' no tiene loterias')), 128));
        END IF;
        UPDATE loterias_banca2 SET estado_lot = p_estado
         WHERE CASE v_clase WHEN 'O' THEN operadora = v_item WHEN 'P' THEN producto = v_item ELSE id = v_item END;
        SET v_loterias = v_loterias + v_n;
      END IF;
    END WHILE;
  END IF;
  IF v_valores = 0 THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' loterias=', v_loterias));
  COMMIT;
END$$

DELIMITER ;
