-- The mobile devices authorised for the agencies (seriales_app).
--
--   bl_app_seriales(json) -> a JSON object text {"e": code, "m": message for the user}; "e" is "0" when
--   refused. The document's keys: "orden", "age" (agency), "ide" (device id), "ban", "usu", "tok" (the
--   console's bank, user and token). Orders:
--     "eli"  removes device "ide" from agency "age" (rights position 77). The agency must exist and lie
--            in the caller's sub-tree (b_identidad_agencia), and the device must be
--            the agency's.
--   Every call is audited, refusals included; every check runs before the one write.
DELIMITER $$

CREATE OR REPLACE FUNCTION bl_app_seriales(p_json LONGTEXT) RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_ok TINYINT DEFAULT IFNULL(JSON_VALID(p_json) AND JSON_TYPE(p_json) = 'OBJECT', 0);
  DECLARE v_orden TEXT DEFAULT IF(v_ok, IFNULL(JSON_VALUE(p_json, '$.orden'), ''), '');
  DECLARE v_age TEXT DEFAULT IF(v_ok, IFNULL(JSON_VALUE(p_json, '$.age'), ''), '');
  DECLARE v_ide TEXT DEFAULT IF(v_ok, IFNULL(JSON_VALUE(p_json, '$.ide'), ''), '');
  DECLARE v_ban TEXT DEFAULT IF(v_ok, IFNULL(JSON_VALUE(p_json, '$.ban'), ''), '');
  DECLARE v_usu TEXT DEFAULT IF(v_ok, IFNULL(JSON_VALUE(p_json, '$.usu'), ''), '');
  DECLARE v_tok TEXT DEFAULT IF(v_ok, IFNULL(JSON_VALUE(p_json, '$.tok'), ''), '');
  DECLARE v_texto TEXT DEFAULT CONCAT('bl_app_seriales ', v_orden, ' agencia=', v_age, ' id=', v_ide);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_imei VARCHAR(40);

  IF b_sesion_ok('bl_app_seriales', 77) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, b_sesion_ok('bl_app_seriales', 77));
    RETURN JSON_OBJECT('e', '0', 'm', 'Operacion no permitida');
  END IF;

  SET v_agencia = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = v_age);
  IF NOT v_ok THEN
    SET v_err = 'Solicitud invalida';
  ELSE
    SET v_err = b_identidad_agencia(v_usu, v_ban, v_tok, v_agencia, 77);
  END IF;
  IF v_err = '' AND v_orden <> 'eli' THEN
    SET v_err = 'Orden invalida';
  ELSEIF v_err = '' AND v_agencia IS NULL THEN
    SET v_err = 'La agencia no existe';
  ELSEIF v_err = '' AND v_ide NOT REGEXP '^[0-9]{1,10}$' THEN
    SET v_err = 'Dispositivo invalido';
  END IF;
  IF v_err = '' THEN
    SET v_imei = (SELECT imei FROM seriales_app WHERE id = CAST(v_ide AS UNSIGNED) AND cod_agencia = v_agencia
                  FOR UPDATE);
    IF v_imei IS NULL THEN
      SET v_err = 'El dispositivo no pertenece a esa agencia';
    ELSE
      DELETE FROM seriales_app WHERE id = CAST(v_ide AS UNSIGNED) AND cod_agencia = v_agencia;
    END IF;
  END IF;

  IF v_err <> '' THEN
    CALL b_rechazo_auditar(v_ban, v_usu, v_texto, v_err);
    RETURN JSON_OBJECT('e', '0', 'm', v_err);
  END IF;
  CALL b_auditar('', v_ban, v_usu, CONCAT(v_texto, ' imei=', v_imei));
  RETURN JSON_OBJECT('e', '1', 'm', 'Dispositivo desautorizado');
END$$

DELIMITER ;
