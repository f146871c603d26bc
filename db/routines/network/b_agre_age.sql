-- The agency editor's two writers, nineteen texts each, in the order the editor sends them:
--
--   b_agre_age(owner, code, name, address, phone, '', collector, state, annul, permutation, footer,
--              groups, '', zone, maximum debt, maximum daily sale, days of consultation, config,
--              age_data)                                               creates an agency
--   b_age_mod(owner, code, name, address, phone, '', collector, state, permutation, footer, groups,
--             '', annul, zone, maximum debt, maximum daily sale, days of consultation, config,
--             age_data)                                                changes one
--
-- Both need right 26 ("Agencias") and check, through the internal b_age_guarda, in this order: the
-- code (blanks removed; letters and digits, at most 10), new on a creation (a code that exists is
-- refused with the editor's own "Codigo de agencia Ya Existe...", and a
-- sub-bank's code too: one code names one thing, b_codigo_ajeno_error, codigos.sql), on a change an agency the
-- console's bank reaches; the owner, a receiver that may own agencies directly, in the console's
-- sub-tree (its own code included); the state 'A', 'D' or 'S'; the annul permission "SI"/"NO"
-- (stored 'S'/'N'); the lengths of the texts, and no control character in name and phone (the address
-- and the ticket's footer may hold several lines); the numbers, the maximum debt not negative; the
-- maximum permutation 3 to 6; the groups text ('' or "/g1/g2/"); the
-- zone and the collector, which must exist (a collector of the console's sub-tree); config, four
-- characters ('0'/'1' three times and a digit); age_data, a JSON object, stored as sent. The stored
-- codes of owner, zone and collector are written as the tables spell them. agencias_pad_fis follows
-- through the triggers of agencias_banca. One transaction; every call audited, a refusal with its
-- text (SQLSTATE '45000').
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_age_guarda(IN p_rutina TEXT, IN p_owner TEXT, IN p_codigo TEXT, IN p_nombre TEXT,
                                         IN p_direccion TEXT, IN p_telefono TEXT, IN p_cobrador TEXT,
                                         IN p_estado TEXT, IN p_elimina TEXT, IN p_permuta TEXT, IN p_mensaje TEXT,
                                         IN p_grupo TEXT, IN p_zona TEXT, IN p_deuda TEXT, IN p_venta TEXT,
                                         IN p_diacon TEXT, IN p_config TEXT, IN p_data TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10) DEFAULT b_sesion_banca();
  DECLARE v_usuario VARCHAR(30) DEFAULT b_sesion_usuario();
  DECLARE v_crea TINYINT DEFAULT p_rutina = 'b_agre_age';
  DECLARE v_codigo TEXT DEFAULT REPLACE(IFNULL(p_codigo, ''), ' ', '');
  DECLARE v_guardado VARCHAR(10);
  DECLARE v_owner VARCHAR(10);
  DECLARE v_zona VARCHAR(10);
  DECLARE v_cobrador VARCHAR(10);
  DECLARE v_cob_ban VARCHAR(10);
  DECLARE v_grupo TEXT DEFAULT TRIM(IFNULL(p_grupo, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_repetido TINYINT DEFAULT 0;
  DECLARE v_fuera TINYINT;
  DECLARE v_texto TEXT;
  DECLARE CONTINUE HANDLER FOR 1062 SET v_repetido = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  SET v_texto = LEFT(CONCAT(p_rutina, ' ', v_codigo, ' receptor=', IFNULL(p_owner, ''), ' nombre=', IFNULL(p_nombre, ''),
                            ' estado=', IFNULL(p_estado, ''), ' elimina=', IFNULL(p_elimina, ''),
                            ' permuta=', IFNULL(p_permuta, ''), ' grupo=', v_grupo, ' zona=', IFNULL(p_zona, ''),
                            ' cobrador=', IFNULL(p_cobrador, ''), ' deuda=', IFNULL(p_deuda, ''),
                            ' venta=', IFNULL(p_venta, ''), ' dias=', IFNULL(p_diacon, ''),
                            ' config=', IFNULL(p_config, ''), ' datos=', IFNULL(p_data, '')), 2000);
  START TRANSACTION;
  -- Its 'acc:' row before anything is read or written (its day row is written below), and before its
  -- agency row: a cashier's recomputation and the day close hold the 'acc:' row and then read the agency
  -- row, so taking them the other way round deadlocked with them.
  CALL acc_bloquear(v_codigo);
  SELECT codigo_age INTO v_guardado FROM agencias_banca WHERE codigo_age = v_codigo FOR UPDATE;
  SET v_owner = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = TRIM(IFNULL(p_owner, '')));
  SET v_zona = (SELECT cod_zona FROM b_zonas WHERE cod_zona = TRIM(IFNULL(p_zona, '')));
  SELECT codigo_cob, codigo_ban INTO v_cobrador, v_cob_ban FROM cobrador_banca
   WHERE codigo_cob = TRIM(IFNULL(p_cobrador, ''));

  IF v_codigo = '' THEN
    SET v_err = 'Debe introducir un Codigo para la Agencia..';
  ELSEIF CHAR_LENGTH(v_codigo) > 10 OR v_codigo NOT REGEXP '^[A-Za-z0-9]+$' THEN
    SET v_err = 'El codigo de la agencia solo admite letras y numeros (hasta 10)';
  ELSEIF v_crea AND v_guardado IS NOT NULL THEN
    SET v_err = 'Codigo de agencia Ya Existe...';
  ELSEIF NOT v_crea AND v_guardado IS NULL THEN
    SET v_err = 'La agencia no existe';
  ELSEIF NOT v_crea AND esmiag(v_guardado, v_banca) <> 'SI' THEN
    SET v_err = LEFT(CONCAT('La agencia ', v_guardado, ' no pertenece a su red'), 200);
  ELSEIF v_owner IS NULL THEN
    SET v_err = 'Por favor indique el Receptor de la Agencia';
  ELSEIF b_rec_age_dir(v_owner) <> 1 THEN
    SET v_err = LEFT(CONCAT('El receptor ', v_owner, ' no puede tener agencias directas'), 200);
  ELSEIF v_banca <> '0001' AND v_owner <> v_banca AND NOT b_subarbol(v_owner, v_banca) THEN
    SET v_err = LEFT(CONCAT('El receptor ', v_owner, ' no pertenece a su red'), 200);
  ELSEIF IFNULL(p_estado, '') NOT IN ('A', 'D', 'S') THEN
    SET v_err = 'Por favor indique el estado de la Agencia';
  ELSEIF IFNULL(p_elimina, '') NOT IN ('SI', 'NO') THEN
    SET v_err = 'El permiso de anular debe ser SI o NO';
  ELSEIF CHAR_LENGTH(IFNULL(p_nombre, '')) > 100 OR CHAR_LENGTH(IFNULL(p_direccion, '')) > 500
         OR CHAR_LENGTH(IFNULL(p_telefono, '')) > 50 OR CHAR_LENGTH(IFNULL(p_mensaje, '')) > 100
         OR CHAR_LENGTH(v_grupo) > 500 THEN
    SET v_err = 'Nombre, direccion, telefono, mensaje o grupos demasiado largos';
  ELSEIF NOT (b_texto_linea(p_nombre) AND b_texto_linea(p_telefono)) THEN
    SET v_err = 'Nombre o telefono con caracteres de control';
  ELSEIF NOT b_texto_lineas(p_direccion) THEN
    SET v_err = 'La direccion no admite caracteres de control ni invisibles';
  ELSEIF NOT b_texto_lineas(p_mensaje) THEN
    SET v_err = 'El mensaje no admite caracteres de control ni invisibles';
  ELSEIF TRIM(IFNULL(p_permuta, '')) NOT REGEXP '^[0-9]{1,3}$'
         OR TRIM(IFNULL(p_diacon, '')) NOT REGEXP '^[0-9]{1,3}$'
         OR TRIM(IFNULL(p_deuda, '')) NOT REGEXP '^-?[0-9]{1,12}([.][0-9]{1,2})?$'
         OR TRIM(IFNULL(p_venta, '')) NOT REGEXP '^[0-9]{1,12}([.][0-9]{1,2})?$' THEN
    SET v_err = 'Por favor introduzca numeros';
  ELSEIF CAST(TRIM(p_deuda) AS DECIMAL(14,2)) < 0 THEN
    SET v_err = 'La deuda maxima no puede ser negativa';
  ELSEIF CAST(TRIM(p_permuta) AS INT) NOT BETWEEN 3 AND 6 THEN
    SET v_err = 'Nro. Maximo para la permuta debe estar entre 3 y 6';
  ELSEIF v_grupo <> '' AND v_grupo NOT REGEXP '^/([^/]+/)+$' THEN
    SET v_err = 'Grupos de la agencia invalidos';
  ELSEIF v_zona IS NULL THEN
    SET v_err = 'La zona no existe';
  ELSEIF v_cobrador IS NULL THEN
    SET v_err = 'Por favor indique el Cobrador de la Agencia';
  ELSEIF v_banca <> '0001' AND v_cob_ban <> v_banca AND NOT b_subarbol(v_cob_ban, v_banca) THEN
    SET v_err = LEFT(CONCAT('El cobrador ', v_cobrador, ' no pertenece a su red'), 200);
  ELSEIF BINARY IFNULL(p_config, '') NOT REGEXP '^[01][01][01][0-9]$' THEN
    SET v_err = 'La configuracion de la agencia debe tener cuatro caracteres';
  ELSEIF JSON_VALID(IFNULL(p_data, '')) = 0 OR JSON_TYPE(p_data) <> 'OBJECT' THEN
    SET v_err = 'Los datos adicionales de la agencia no son un documento valido';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;

  IF v_crea THEN
    -- One code names one thing (codigos.sql): checked under the code's 'acc:' row, taken above.
    SET v_err = b_codigo_ajeno_error('A', v_codigo);
    IF v_err <> '' THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
    END IF;
    INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, direccion_age, telefono_age, estado_age, grupo,
                                zona, cobrador_age, eliminar_age, num_permuta, mensaje, max_deuda, max_ven_dia,
                                dia_con, config, age_data)
    VALUES (v_codigo, v_owner, IFNULL(p_nombre, ''), IFNULL(p_direccion, ''), IFNULL(p_telefono, ''), p_estado,
            v_grupo, v_zona, v_cobrador, LEFT(p_elimina, 1), CAST(TRIM(p_permuta) AS INT), IFNULL(p_mensaje, ''),
            CAST(TRIM(p_deuda) AS DECIMAL(14,2)), CAST(TRIM(p_venta) AS DECIMAL(14,2)), CAST(TRIM(p_diacon) AS INT),
            p_config, p_data);
    IF v_repetido THEN   -- another console created the same code meanwhile
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Codigo de agencia Ya Existe...');
    END IF;
  ELSE
    UPDATE agencias_banca
       SET codigo_ban = v_owner, nombre_age = IFNULL(p_nombre, ''), direccion_age = IFNULL(p_direccion, ''),
           telefono_age = IFNULL(p_telefono, ''), estado_age = p_estado, grupo = v_grupo, zona = v_zona,
           cobrador_age = v_cobrador, eliminar_age = LEFT(p_elimina, 1), num_permuta = CAST(TRIM(p_permuta) AS INT),
           mensaje = IFNULL(p_mensaje, ''), max_deuda = CAST(TRIM(p_deuda) AS DECIMAL(14,2)),
           max_ven_dia = CAST(TRIM(p_venta) AS DECIMAL(14,2)), dia_con = CAST(TRIM(p_diacon) AS INT),
           config = p_config, age_data = p_data
     WHERE codigo_age = v_guardado;
  END IF;
  -- Its day row of today, at once (a new agency), or with its current owner (a move). A code set aside
  -- out of range stays set aside (acc_recalc_uno): its record is still edited.
  CALL acc_recalc_uno(IFNULL(v_guardado, v_codigo), hoy(), v_fuera);
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_agre_age(IN p_owner TEXT, IN p_codigo TEXT, IN p_nombre TEXT, IN p_direccion TEXT,
                                       IN p_telefono TEXT, IN p_vacio6 TEXT, IN p_cobrador TEXT, IN p_estado TEXT,
                                       IN p_elimina TEXT, IN p_permuta TEXT, IN p_mensaje TEXT, IN p_grupo TEXT,
                                       IN p_vacio13 TEXT, IN p_zona TEXT, IN p_deuda TEXT, IN p_venta TEXT,
                                       IN p_diacon TEXT, IN p_config TEXT, IN p_data TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL b_sesion_exige('b_agre_age', 26);
  CALL b_age_guarda('b_agre_age', p_owner, p_codigo, p_nombre, p_direccion, p_telefono, p_cobrador, p_estado,
                    p_elimina, p_permuta, p_mensaje, p_grupo, p_zona, p_deuda, p_venta, p_diacon, p_config, p_data);
END$$

CREATE OR REPLACE PROCEDURE b_age_mod(IN p_owner TEXT, IN p_codigo TEXT, IN p_nombre TEXT, IN p_direccion TEXT,
                                      IN p_telefono TEXT, IN p_vacio6 TEXT, IN p_cobrador TEXT, IN p_estado TEXT,
                                      IN p_permuta TEXT, IN p_mensaje TEXT, IN p_grupo TEXT, IN p_vacio12 TEXT,
                                      IN p_elimina TEXT, IN p_zona TEXT, IN p_deuda TEXT, IN p_venta TEXT,
                                      IN p_diacon TEXT, IN p_config TEXT, IN p_data TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL b_sesion_exige('b_age_mod', 26);
  CALL b_age_guarda('b_age_mod', p_owner, p_codigo, p_nombre, p_direccion, p_telefono, p_cobrador, p_estado,
                    p_elimina, p_permuta, p_mensaje, p_grupo, p_zona, p_deuda, p_venta, p_diacon, p_config, p_data);
END$$

DELIMITER ;
