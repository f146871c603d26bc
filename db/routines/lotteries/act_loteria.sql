-- act_loteria(code, day mask, state, hour1, triple limit1, terminal limit1, ..., hour7, triple
-- limit7, terminal limit7): the lottery editor's save. Every argument is text, as typed in the editor.
--   day mask   the weekdays the lottery plays, Monday 1 ... Sunday 64 summed ("0" .. "127");
--   state      "Activado" or "Desactivado" (stored as 'A' / 'D');
--   hour N     the closing hour of weekday N (1 Monday .. 7 Sunday) as "hh:mm" on a 24-hour clock, or
--              empty for a day without a closing hour;
--   limits     numbers of at least 0 with up to two decimals.
-- The catalogue is the whole bank's: only a super user of the head office changes it. A value that is
-- not valid refuses the whole call, and nothing changes.
DELIMITER $$

CREATE OR REPLACE PROCEDURE act_loteria(IN p_codigo TEXT, IN p_dias TEXT, IN p_estado TEXT,
                                        IN p_h1 TEXT, IN p_tri1 TEXT, IN p_ter1 TEXT,
                                        IN p_h2 TEXT, IN p_tri2 TEXT, IN p_ter2 TEXT,
                                        IN p_h3 TEXT, IN p_tri3 TEXT, IN p_ter3 TEXT,
                                        IN p_h4 TEXT, IN p_tri4 TEXT, IN p_ter4 TEXT,
                                        IN p_h5 TEXT, IN p_tri5 TEXT, IN p_ter5 TEXT,
                                        IN p_h6 TEXT, IN p_tri6 TEXT, IN p_ter6 TEXT,
                                        IN p_h7 TEXT, IN p_tri7 TEXT, IN p_ter7 TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT;
  DECLARE v_dias JSON;
  DECLARE v_hora, v_tri, v_ter, v_dia TEXT;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_estado CHAR(1);
  DECLARE i INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('act_loteria', 24);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_codigo = TRIM(IFNULL(p_codigo, '')), p_dias = TRIM(IFNULL(p_dias, '')), p_estado = TRIM(IFNULL(p_estado, ''));
  -- The seven days' values in one array, so that one loop checks them: [hour, triples, terminals] x 7.
  SET v_dias = JSON_ARRAY(TRIM(IFNULL(p_h1, '')), TRIM(IFNULL(p_tri1, '')), TRIM(IFNULL(p_ter1, '')),
                          TRIM(IFNULL(p_h2, '')), TRIM(IFNULL(p_tri2, '')), TRIM(IFNULL(p_ter2, '')),
                          TRIM(IFNULL(p_h3, '')), TRIM(IFNULL(p_tri3, '')), TRIM(IFNULL(p_ter3, '')),
                          TRIM(IFNULL(p_h4, '')), TRIM(IFNULL(p_tri4, '')), TRIM(IFNULL(p_ter4, '')),
                          TRIM(IFNULL(p_h5, '')), TRIM(IFNULL(p_tri5, '')), TRIM(IFNULL(p_ter5, '')),
                          TRIM(IFNULL(p_h6, '')), TRIM(IFNULL(p_tri6, '')), TRIM(IFNULL(p_ter6, '')),
                          TRIM(IFNULL(p_h7, '')), TRIM(IFNULL(p_tri7, '')), TRIM(IFNULL(p_ter7, '')));
  SET v_texto = CONCAT('act_loteria ', p_codigo, ' dias=', p_dias, ' estado=', p_estado);
  WHILE i < 7 DO
    SET v_texto = CONCAT(v_texto, ' ', i + 1, '=', JSON_VALUE(v_dias, CONCAT('$[', i * 3, ']')), '/',
                         JSON_VALUE(v_dias, CONCAT('$[', i * 3 + 1, ']')), '/', JSON_VALUE(v_dias, CONCAT('$[', i * 3 + 2, ']')));
    SET i = i + 1;
  END WHILE;
  START TRANSACTION;

  IF v_banca <> '0001' OR NOT b_es_super((SELECT nivel_ban FROM usuarios_banca
                                           WHERE codigo_ban = v_banca AND usuario_ban = v_usuario)) THEN
    SET v_err = 'Solo un super usuario de la banca central puede modificar loterias';
  ELSEIF NOT EXISTS (SELECT 1 FROM loterias_banca2 WHERE codigo_lot = p_codigo) THEN
    SET v_err = 'La loteria no existe';
  ELSEIF p_dias NOT REGEXP '^[0-9]{1,3}$' OR CAST(p_dias AS UNSIGNED) > 127 THEN
    SET v_err = 'Los dias de juego no son validos';
  ELSEIF p_estado NOT IN ('Activado', 'Desactivado') THEN
    SET v_err = 'El estado debe ser Activado o Desactivado';
  END IF;
  SET i = 0;
  WHILE v_err = '' AND i < 7 DO
    SET v_dia = ELT(i + 1, 'Lunes', 'Martes', 'Miercoles', 'Jueves', 'Viernes', 'Sabado', 'Domingo');
    SET v_hora = JSON_VALUE(v_dias, CONCAT('$[', i * 3, ']')),
        v_tri = JSON_VALUE(v_dias, CONCAT('$[', i * 3 + 1, ']')),
        v_ter = JSON_VALUE(v_dias, CONCAT('$[', i * 3 + 2, ']'));
    IF v_hora <> '' AND v_hora NOT REGEXP '^([01]?[0-9]|2[0-3]):[0-5][0-9]$' THEN
      SET v_err = CONCAT('La hora del ', v_dia, ' debe tener el formato hh:mm, de 00:00 a 23:59');
    ELSEIF v_tri NOT REGEXP '^[0-9]{1,12}([.][0-9]{1,2})?$' THEN
      SET v_err = CONCAT('El tope de triples del ', v_dia, ' debe ser un numero mayor o igual a 0');
    ELSEIF v_ter NOT REGEXP '^[0-9]{1,12}([.][0-9]{1,2})?$' THEN
      SET v_err = CONCAT('El tope de terminales del ', v_dia, ' debe ser un numero mayor o igual a 0');
    END IF;
    SET i = i + 1;
  END WHILE;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;

  SET v_estado = IF(p_estado = 'Activado', 'A', 'D');
  UPDATE loterias_banca2
     SET fecha_lot = CAST(p_dias AS UNSIGNED), estado_lot = v_estado,
         hora_lot1 = NULLIF(JSON_VALUE(v_dias, '$[0]'), ''),  tope_tri1 = CAST(JSON_VALUE(v_dias, '$[1]') AS DECIMAL(14,2)),  tope_ter1 = CAST(JSON_VALUE(v_dias, '$[2]') AS DECIMAL(14,2)),
         hora_lot2 = NULLIF(JSON_VALUE(v_dias, '$[3]'), ''),  tope_tri2 = CAST(JSON_VALUE(v_dias, '$[4]') AS DECIMAL(14,2)),  tope_ter2 = CAST(JSON_VALUE(v_dias, '$[5]') AS DECIMAL(14,2)),
         hora_lot3 = NULLIF(JSON_VALUE(v_dias, '$[6]'), ''),  tope_tri3 = CAST(JSON_VALUE(v_dias, '$[7]') AS DECIMAL(14,2)),  tope_ter3 = CAST(JSON_VALUE(v_dias, '$[8]') AS DECIMAL(14,2)),
         hora_lot4 = NULLIF(JSON_VALUE(v_dias, '$[9]'), ''),  tope_tri4 = CAST(JSON_VALUE(v_dias, '$[10]') AS DECIMAL(14,2)), tope_ter4 = CAST(JSON_VALUE(v_dias, '$[11]') AS DECIMAL(14,2)),
         hora_lot5 = NULLIF(JSON_VALUE(v_dias, '$[12]'), ''), tope_tri5 = CAST(JSON_VALUE(v_dias, '$[13]') AS DECIMAL(14,2)), tope_ter5 = CAST(JSON_VALUE(v_dias, '$[14]') AS DECIMAL(14,2)),
         hora_lot6 = NULLIF(JSON_VALUE(v_dias, '$[15]'), ''), tope_tri6 = CAST(JSON_VALUE(v_dias, '$[16]') AS DECIMAL(14,2)), tope_ter6 = CAST(JSON_VALUE(v_dias, '$[17]') AS DECIMAL(14,2)),
         hora_lot7 = NULLIF(JSON_VALUE(v_dias, '$[18]'), ''), tope_tri7 = CAST(JSON_VALUE(v_dias, '$[19]') AS DECIMAL(14,2)), tope_ter7 = CAST(JSON_VALUE(v_dias, '$[20]') AS DECIMAL(14,2))
   WHERE codigo_lot = p_codigo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
