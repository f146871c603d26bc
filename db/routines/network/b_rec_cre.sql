-- b_rec_cre(code, name, address, telephone, state, kind, premia mode, options, parent, level,
--           maximum debt, minimum per number, minimum per ticket, operation, user, bank, token)
--   -> '1' when the sub-bank was created (operation 'A') or changed ('M'); otherwise the text for the
--      user, and nothing was changed.
--
-- Checks, in this order: the session and the right 30 ("Receptores"), then b_identidad; the code
-- (blanks removed; letters and digits, at most 10), new on 'A' and no agency's code (one code
-- names one thing: b_codigo_ajeno_error, codigos.sql), on 'M' an existing sub-bank of the
-- caller's sub-tree other than the caller itself; state 'A'/'D', premia mode '0'..'3', options at
-- most twelve characters (on 'M', option 1 '0', no agencies of its own, only for a sub-bank that owns
-- none), the amounts numbers; the parent ('' or '0001': the first level, only for
-- the head office) an existing sub-bank inside the caller's sub-tree or the caller itself, never the
-- sub-bank itself nor one below it; a caller whose option 11 is '2' ("Solo Nietos") hangs nothing
-- directly below itself. The level is the parent's level + 1, whatever the console sent; on a
-- creation or a move it and the deepest level of the moved sub-tree must stay within
-- version.max_rec. Option 12 is the head office's to change: from any other caller a new sub-bank
-- gets '0' and a changed one keeps its stored character. The kind is stored on a creation only.
--
-- A move changes codigo_pad: the triggers of datos_banca re-walk arbol_rec and the chains of the
-- agencies below (agencias_pad_fis); the levels kept in porcentaje_1_ban are then rewritten for the
-- whole moved sub-tree. Every call is audited, a refusal with its text.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_rec_cre(p_codigo TEXT, p_nombre TEXT, p_direccion TEXT, p_telefono TEXT,
                                     p_estado TEXT, p_tipo TEXT, p_premia TEXT, p_opciones TEXT,
                                     p_padre TEXT, p_nivel TEXT, p_deuda TEXT, p_minnro TEXT,
                                     p_minticket TEXT, p_operacion TEXT, p_usuario TEXT, p_banca TEXT,
                                     p_token TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_codigo TEXT DEFAULT REPLACE(IFNULL(p_codigo, ''), ' ', '');
  DECLARE v_padre TEXT DEFAULT TRIM(IFNULL(p_padre, ''));
  DECLARE v_opciones TEXT DEFAULT IFNULL(p_opciones, '');
  DECLARE v_op TEXT DEFAULT IFNULL(p_operacion, '');
  DECLARE v_guardado VARCHAR(10);
  DECLARE v_padre_guardado VARCHAR(10);
  DECLARE v_pad_antes VARCHAR(10);
  DECLARE v_opc_antes VARCHAR(12);
  DECLARE v_sicrea CHAR(1);
  DECLARE v_nivel INT;
  DECLARE v_prof INT DEFAULT 0;
  DECLARE v_max INT;
  DECLARE v_mueve TINYINT DEFAULT 1;
  DECLARE v_fuera TINYINT;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_rec_cre ', IFNULL(p_operacion, ''), ' ', IFNULL(p_codigo, ''),
                                           ' nombre=', IFNULL(p_nombre, ''), ' estado=', IFNULL(p_estado, ''),
                                           ' premia=', IFNULL(p_premia, ''), ' opciones=', IFNULL(p_opciones, ''),
                                           ' padre=', IFNULL(p_padre, ''), ' nivel=', IFNULL(p_nivel, ''),
                                           ' deuda=', IFNULL(p_deuda, ''), ' minnro=', IFNULL(p_minnro, ''),
                                           ' minticket=', IFNULL(p_minticket, '')), 1000);
  IF b_sesion_ok('b_rec_cre', 30) <> '' THEN
    SET v_err = b_sesion_ok('b_rec_cre', 30);
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN v_err;
  END IF;
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 30);
  IF v_err = '' THEN
    SET v_guardado = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = v_codigo);
    SET v_pad_antes = (SELECT codigo_pad FROM datos_banca WHERE codigo_ban = v_codigo);
    SET v_opc_antes = (SELECT encargado_ban FROM datos_banca WHERE codigo_ban = v_codigo);
    SET v_sicrea = SUBSTRING((SELECT encargado_ban FROM datos_banca WHERE codigo_ban = v_banca), 11, 1);
    SET v_max = IFNULL((SELECT max_rec FROM version ORDER BY id LIMIT 1), 0);
    IF v_padre NOT IN ('', '0001') THEN
      SET v_padre_guardado = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = v_padre);
    END IF;
    SET v_nivel = IF(v_padre IN ('', '0001'), 0, b_niv_rec(v_padre)) + 1;
    IF v_op = 'M' AND v_guardado IS NOT NULL THEN
      -- Neither a new parent nor a first-level sub-bank named by '' in one place and '0001' in another.
      SET v_mueve = NOT (v_padre = v_pad_antes OR (v_padre IN ('', '0001') AND v_pad_antes IN ('', '0001')));
      SET v_prof = IFNULL((SELECT MAX(dist) FROM arbol_rec WHERE ancestro = v_guardado), 0);
    END IF;

    IF v_op NOT IN ('A', 'M') THEN
      SET v_err = 'Operacion invalida';
    ELSEIF v_codigo = '' THEN
      SET v_err = 'Debe indicar el codigo del receptor';
    ELSEIF CHAR_LENGTH(v_codigo) > 10 OR v_codigo NOT REGEXP '^[A-Za-z0-9]+$' THEN
      SET v_err = 'El codigo del receptor solo admite letras y numeros (hasta 10)';
    ELSEIF v_op = 'A' AND (v_guardado IS NOT NULL OR v_codigo = '0001') THEN
      SET v_err = 'Código de Receptor Repetido';
    ELSEIF v_op = 'M' AND (v_guardado IS NULL OR v_guardado = '0001') THEN
      SET v_err = 'El receptor no existe';
    ELSEIF v_op = 'M' AND v_banca <> '0001' AND (v_guardado = v_banca OR NOT b_subarbol(v_guardado, v_banca)) THEN
      SET v_err = LEFT(CONCAT('El receptor ', v_guardado, ' no pertenece a su red'), 200);
    ELSEIF IFNULL(p_estado, '') NOT IN ('A', 'D') THEN
      SET v_err = 'Estado invalido';
    ELSEIF IFNULL(p_premia, '') NOT IN ('0', '1', '2', '3') THEN
      SET v_err = 'Tipo de premia invalido';
    ELSEIF CHAR_LENGTH(v_opciones) > 12 THEN
      SET v_err = 'Las opciones del receptor admiten hasta 12 caracteres';
    ELSEIF v_op = 'M' AND LEFT(v_opciones, 1) <> '1'
           AND EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_ban = v_guardado) THEN
      -- Option 1 '0' (no agencies of its own) would leave its agencies with an owner b_age_guarda refuses.
      SET v_err = 'No puede Cambiarle Status al Receptor porque Tiene hijos. Elimine los hijos y proceda';
    ELSEIF CHAR_LENGTH(IFNULL(p_nombre, '')) > 100 OR CHAR_LENGTH(IFNULL(p_direccion, '')) > 500
           OR CHAR_LENGTH(IFNULL(p_telefono, '')) > 50 THEN
      SET v_err = 'Nombre, direccion o telefono demasiado largos';
    ELSEIF NOT (b_texto_linea(p_nombre) AND b_texto_linea(p_telefono)) THEN
      SET v_err = 'Nombre o telefono con caracteres de control';
    ELSEIF NOT b_texto_lineas(p_direccion) THEN
      SET v_err = 'La direccion no admite caracteres de control ni invisibles';
    ELSEIF TRIM(IFNULL(p_deuda, '')) NOT REGEXP '^-?[0-9]{1,12}([.][0-9]{1,2})?$'
           OR TRIM(IFNULL(p_minnro, '')) NOT REGEXP '^-?[0-9]{1,12}([.][0-9]{1,2})?$'
           OR TRIM(IFNULL(p_minticket, '')) NOT REGEXP '^-?[0-9]{1,12}([.][0-9]{1,2})?$' THEN
      SET v_err = 'Por favor introduzca numeros';
    ELSEIF v_padre = v_codigo THEN
      SET v_err = 'El Código de Receptor no debe ser igual al Codigo Padre';
    ELSEIF v_padre IN ('', '0001') AND v_banca <> '0001' THEN
      SET v_err = 'Debe Selecionar un Receptor Padre.....';
    ELSEIF v_padre NOT IN ('', '0001') AND v_padre_guardado IS NULL THEN
      SET v_err = 'El receptor padre no existe';
    ELSEIF v_padre NOT IN ('', '0001') AND v_banca <> '0001' AND v_padre_guardado <> v_banca
           AND NOT b_subarbol(v_padre_guardado, v_banca) THEN
      SET v_err = LEFT(CONCAT('El receptor padre ', v_padre_guardado, ' no pertenece a su red'), 200);
    ELSEIF v_op = 'M' AND v_padre_guardado IS NOT NULL
           AND EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = v_padre_guardado AND ancestro = v_guardado) THEN
      SET v_err = 'No puede ser receptor de un sub-nivel suyo...';
    ELSEIF v_sicrea = '2' AND v_mueve AND v_padre = v_banca THEN
      SET v_err = 'No Puede crear Receptores Hijos';
    ELSEIF v_mueve AND v_nivel > v_max THEN
      SET v_err = 'No puede Crear Receptor....Excede el maximo de niveles';
    ELSEIF v_mueve AND v_nivel + v_prof > v_max THEN
      SET v_err = CONCAT(v_nivel + v_prof, '  Sobrepasa Los Niveles Maximos permitidos....');
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(v_banca, v_usuario, v_texto, v_err);
    RETURN v_err;
  END IF;
  -- Its 'acc:' row before the first write (its day row is written below).
  CALL acc_bloquear(IFNULL(v_guardado, v_codigo));

  IF v_banca <> '0001' THEN
    -- Option 12 stays the head office's: '0' for a new sub-bank, the stored character otherwise.
    SET v_opciones = CONCAT(RPAD(LEFT(v_opciones, 11), 11, '0'),
                            IF(v_op = 'A', '0', IFNULL(NULLIF(SUBSTRING(v_opc_antes, 12, 1), ''), '0')));
  END IF;
  SET v_padre = IFNULL(v_padre_guardado, v_padre);
  IF v_op = 'A' THEN
    -- One code names one thing (codigos.sql): checked under the code's 'acc:' row.
    CALL acc_bloquear(v_codigo);
    SET v_err = b_codigo_ajeno_error('R', v_codigo);
    IF v_err <> '' THEN
      CALL b_rechazo_auditar(v_banca, v_usuario, v_texto, v_err);
      CALL b_vigia_desmarcar();
      RETURN v_err;
    END IF;
    INSERT INTO datos_banca (codigo_ban, nombre_ban, direccion_ban, telefono_ban, codigo_pad, estado_ban, tipo_ban,
                             max_deuda, jugada_min, ticket_min, porcentaje_1_ban, porcentaje_2_ban, encargado_ban)
    VALUES (v_codigo, IFNULL(p_nombre, ''), IFNULL(p_direccion, ''), IFNULL(p_telefono, ''), v_padre, p_estado,
            IF(TRIM(IFNULL(p_tipo, '')) = '', 'B', LEFT(TRIM(p_tipo), 10)), CAST(TRIM(p_deuda) AS DECIMAL(14,2)),
            CAST(TRIM(p_minnro) AS DECIMAL(14,2)), CAST(TRIM(p_minticket) AS DECIMAL(14,2)), v_nivel, p_premia,
            v_opciones);
  ELSE
    UPDATE datos_banca
       SET nombre_ban = IFNULL(p_nombre, ''), direccion_ban = IFNULL(p_direccion, ''),
           telefono_ban = IFNULL(p_telefono, ''), codigo_pad = IF(v_mueve, v_padre, codigo_pad), estado_ban = p_estado,
           max_deuda = CAST(TRIM(p_deuda) AS DECIMAL(14,2)), jugada_min = CAST(TRIM(p_minnro) AS DECIMAL(14,2)),
           ticket_min = CAST(TRIM(p_minticket) AS DECIMAL(14,2)), porcentaje_2_ban = p_premia,
           encargado_ban = v_opciones
     WHERE codigo_ban = v_guardado;
    -- The levels kept in the rows follow the tree (arbol_rec, re-walked by the triggers on a move).
    UPDATE datos_banca SET porcentaje_1_ban = b_niv_rec(codigo_ban)
     WHERE codigo_ban IN (SELECT codigo FROM arbol_rec WHERE ancestro = v_guardado);
  END IF;
  -- Its day row of today, at once (a new sub-bank), or with its current parent (a move). A code set aside
  -- out of range stays set aside (acc_recalc_uno): its record is still edited.
  CALL acc_recalc_uno(IFNULL(v_guardado, v_codigo), hoy(), v_fuera);
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  CALL b_vigia_desmarcar();
  RETURN '1';
END$$

DELIMITER ;
