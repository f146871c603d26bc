-- The bank's expenses: its concept tree and the expenses booked under it.
--
--   gas_id(text)                     the concept or expense number a text names (digits only), NULL else.
--   esmigasto(concept, ancestor, bank)
--                                    1 when the concept lies strictly below the ancestor in the bank's
--                                    tree; the ancestor 0 stands for the root (every concept of the bank).
--                                    The walk up is bounded, so a cycle in stored rows ends it.
--   cualgasto(concept)               the concept's name; GastoTp(concept) its tipo ('0' grouping, '1' final).
--   b_gastos_concepto(id, descripcion, parent, tipo, 'A'|'M'|'E', user, bank, token) -> the text for
--                                    the user, success or refusal alike.
--   b_gasto_carga(bank, date, descripcion, amount, user, concept, gasto_data) -> the new expense's id, 0
--                                    when nothing was recorded: the reason in the audit row and, for the
--                                    caller's connection, in @b_gasto_rechazo (NULL after a success; the
--                                    answer stays a number for consoles of earlier builds). A date after
--                                    today is refused. A negative amount is the reversal of the expense
--                                    whose id gasto_data names under "revierte": of the same bank, concept,
--                                    date and currency, with that amount and no reversal yet.
--   b_gasto_concilia(id, state, user, bank, token) -> 'N' when nothing changed, 'S' when est and
--                                    fecha_est were set.
DELIMITER $$

CREATE OR REPLACE FUNCTION gas_id(p_texto LONGTEXT) RETURNS INT UNSIGNED
  DETERMINISTIC NO SQL
  RETURN IF(TRIM(IFNULL(p_texto, '')) REGEXP '^[0-9]{1,9}$', CAST(TRIM(p_texto) AS UNSIGNED), NULL)$$

CREATE OR REPLACE FUNCTION esmigasto(p_concepto TEXT, p_ancestro TEXT, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  -- The summaries ask this of every expense against every bank's concepts: an ancestor of another bank
  -- is answered by one look-up, before any other call (gas_id's rule written out here for that reason).
  DECLARE v_anc INT UNSIGNED DEFAULT IF(TRIM(IFNULL(p_ancestro, '')) REGEXP '^[0-9]{1,9}$',
                                        CAST(TRIM(p_ancestro) AS UNSIGNED), NULL);
  DECLARE v_id INT UNSIGNED;
  DECLARE v_pad INT UNSIGNED;
  DECLARE v_pasos INT DEFAULT 0;
  IF v_anc IS NULL
     OR (v_anc <> 0 AND NOT EXISTS (SELECT 1 FROM gastos_concepto WHERE id = v_anc AND banca = p_banca)) THEN
    RETURN 0;
  END IF;
  SET v_id = gas_id(p_concepto);
  IF v_id IS NULL OR NOT EXISTS (SELECT 1 FROM gastos_concepto WHERE id = v_id AND banca = p_banca) THEN
    RETURN 0;
  END IF;
  IF v_anc = 0 THEN
    RETURN 1;
  END IF;
  WHILE v_pasos < 1000 DO
    SET v_pad = (SELECT id_pad FROM gastos_concepto WHERE id = v_id AND banca = p_banca);
    IF v_pad IS NULL OR v_pad = 0 THEN
      RETURN 0;
    END IF;
    IF v_pad = v_anc THEN
      RETURN 1;
    END IF;
    SET v_id = v_pad, v_pasos = v_pasos + 1;
  END WHILE;
  RETURN 0;
END$$

CREATE OR REPLACE FUNCTION cualgasto(p_concepto TEXT) RETURNS VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN (SELECT descripcion FROM gastos_concepto WHERE id = gas_id(p_concepto))$$

-- Kept for consoles of earlier builds, whose expense summary asks it for every group (the summary
-- now joins the concepts).
CREATE OR REPLACE FUNCTION GastoTp(p_concepto TEXT) RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN (SELECT tipo FROM gastos_concepto WHERE id = gas_id(p_concepto))$$

CREATE OR REPLACE FUNCTION b_gastos_concepto(p_id TEXT, p_desc TEXT, p_pad TEXT, p_tipo TEXT, p_op TEXT,
                                             p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_op VARCHAR(5) DEFAULT TRIM(IFNULL(p_op, ''));
  DECLARE v_id INT UNSIGNED DEFAULT gas_id(p_id);
  DECLARE v_pad INT UNSIGNED DEFAULT gas_id(p_pad);
  DECLARE v_desc TEXT DEFAULT IFNULL(p_desc, '');
  DECLARE v_tipo VARCHAR(5) DEFAULT TRIM(IFNULL(p_tipo, ''));
  DECLARE v_tipo_antes CHAR(1);
  DECLARE v_pad_tipo CHAR(1);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_gastos_concepto ', v_op, ' id=', IFNULL(p_id, ''), ' padre=',
                                           IFNULL(p_pad, ''), ' tipo=', IFNULL(p_tipo, ''), ' ', v_desc), 1000);
  IF b_sesion_ok('b_gastos_concepto', 93) <> '' THEN
    SET v_err = b_sesion_ok('b_gastos_concepto', 93);
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, IFNULL(p_token, ''), '', 93);
  END IF;
  IF v_err = '' AND v_op NOT IN ('A', 'M', 'E') THEN
    SET v_err = 'Operacion desconocida';
  END IF;
  -- The concept itself, for a change or a delete: of the caller's bank.
  IF v_err = '' AND v_op IN ('M', 'E') THEN
    IF v_id IS NULL OR v_id = 0 THEN
      SET v_err = 'Seleccione un gasto';
    ELSE
      SELECT tipo INTO v_tipo_antes FROM gastos_concepto WHERE id = v_id AND banca = p_banca FOR UPDATE;
      IF v_tipo_antes IS NULL THEN
        SET v_err = 'El gasto no existe en su banca';
      END IF;
    END IF;
  END IF;
  IF v_err = '' AND v_op = 'E' THEN
    IF EXISTS (SELECT 1 FROM gastos_concepto WHERE id_pad = v_id) THEN
      SET v_err = 'El gasto tiene gastos debajo: no se puede eliminar';
    ELSEIF EXISTS (SELECT 1 FROM gastosgene WHERE tip_gas = v_id) THEN
      SET v_err = 'El gasto tiene movimientos: no se puede eliminar';
    END IF;
  END IF;
  IF v_err = '' AND v_op IN ('A', 'M') THEN
    IF TRIM(v_desc) = '' THEN
      SET v_err = 'Ingrese la descripcion';
    ELSEIF CHAR_LENGTH(v_desc) > 100 THEN
      SET v_err = 'La descripcion admite 100 caracteres';
    ELSEIF NOT b_texto_linea(v_desc) THEN
      SET v_err = b_texto_mensaje('La descripcion', v_desc);
    ELSEIF v_tipo NOT IN ('0', '1') THEN
      SET v_err = 'El tipo debe ser 0 (agrupador) o 1 (final)';
    ELSEIF v_pad IS NULL THEN
      SET v_err = 'El gasto padre no es valido';
    ELSEIF v_pad <> 0 THEN
      SELECT tipo INTO v_pad_tipo FROM gastos_concepto WHERE id = v_pad AND banca = p_banca FOR UPDATE;
      IF v_pad_tipo IS NULL THEN
        SET v_err = 'El gasto padre no existe en su banca';
      ELSEIF v_pad_tipo <> '0' THEN
        SET v_err = 'El gasto padre debe ser un gasto agrupador';
      END IF;
    END IF;
  END IF;
  IF v_err = '' AND v_op = 'M' THEN
    IF v_pad = v_id OR esmigasto(v_pad, v_id, p_banca) THEN
      SET v_err = 'Un gasto no puede quedar debajo de si mismo';
    ELSEIF v_tipo = '1' AND EXISTS (SELECT 1 FROM gastos_concepto WHERE id_pad = v_id) THEN
      SET v_err = 'Un gasto con gastos debajo no puede ser final';
    ELSEIF v_tipo = '0' AND v_tipo_antes = '1' AND EXISTS (SELECT 1 FROM gastosgene WHERE tip_gas = v_id) THEN
      SET v_err = 'Un gasto con movimientos no puede ser agrupador';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    RETURN v_err;
  END IF;

  IF v_op = 'A' THEN
    INSERT INTO gastos_concepto (descripcion, banca, id_pad, tipo) VALUES (v_desc, p_banca, v_pad, v_tipo);
    SET v_id = LAST_INSERT_ID();
    CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' nuevo=', v_id));
    RETURN CONCAT('Gasto agregado con el numero ', v_id);
  ELSEIF v_op = 'M' THEN
    UPDATE gastos_concepto SET descripcion = v_desc, id_pad = v_pad, tipo = v_tipo WHERE id = v_id;
    CALL b_auditar('', p_banca, p_usuario, v_texto);
    RETURN CONCAT('Gasto ', v_id, ' modificado');
  END IF;
  DELETE FROM gastos_concepto WHERE id = v_id;
  CALL b_auditar('', p_banca, p_usuario, v_texto);
  RETURN CONCAT('Gasto ', v_id, ' eliminado');
END$$

-- The arguments are LONGTEXT so that any text sent reaches the checks and is refused by them.
CREATE OR REPLACE FUNCTION b_gasto_carga(p_banca LONGTEXT, p_fecha LONGTEXT, p_desc LONGTEXT, p_monto LONGTEXT,
                                         p_usuario LONGTEXT, p_concepto LONGTEXT, p_data LONGTEXT) RETURNS BIGINT UNSIGNED
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_concepto INT UNSIGNED DEFAULT gas_id(p_concepto);
  DECLARE v_desc LONGTEXT DEFAULT IFNULL(p_desc, '');
  DECLARE v_valor DECIMAL(14,2);
  DECLARE v_dia DATE;
  DECLARE v_moneda TEXT;
  DECLARE v_revierte BIGINT UNSIGNED;
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_gasto_carga ', IFNULL(p_fecha, ''), ' ', IFNULL(p_monto, ''), ' concepto=',
                                           IFNULL(p_concepto, ''), ' ', IFNULL(p_data, ''), ' ', v_desc), 1000);
  -- Two reversals of one expense at the same instant: the unique key keeps the second out.
  DECLARE EXIT HANDLER FOR 1062
  BEGIN
    SET @b_gasto_rechazo = 'Ese gasto ya fue revertido';
    RETURN 0;
  END;
  IF b_sesion_ok('b_gasto_carga', 53) <> '' THEN
    SET v_err = b_sesion_ok('b_gasto_carga', 53);
  ELSEIF BINARY IFNULL(p_usuario, '') <> BINARY b_sesion_usuario() OR IFNULL(p_banca, '') <> b_sesion_banca() THEN
    SET v_err = 'La sesion de esta conexion no es la de ese usuario';
  ELSEIF CHAR_LENGTH(IFNULL(p_fecha, '')) > 30 OR CHAR_LENGTH(IFNULL(p_monto, '')) > 40
         OR CHAR_LENGTH(IFNULL(p_data, '')) > 1000 THEN
    SET v_err = 'Los datos del gasto son demasiado largos';
  END IF;
  IF v_err = '' AND (v_concepto IS NULL OR NOT EXISTS (SELECT 1 FROM gastos_concepto
                                                         WHERE id = v_concepto AND banca = p_banca AND tipo = '1')) THEN
    SET v_err = 'El gasto no es un gasto final de su banca';
  END IF;
  IF v_err = '' THEN
    SET v_err = b_importe_mensaje('Monto', p_monto, 12, 2, 1);
  END IF;
  IF v_err = '' THEN
    SET v_valor = b_importe(p_monto);
    IF v_valor = 0 THEN
      SET v_err = 'El monto no puede ser cero';
    END IF;
  END IF;
  IF v_err = '' THEN
    SET v_dia = b_pre_fecha(p_fecha);
    IF v_dia IS NULL THEN
      SET v_err = 'Fecha invalida';
    ELSEIF v_dia > hoy() THEN
      SET v_err = 'No puede registrar gastos de dias futuros';
    ELSEIF v_dia < b_usu_dia(p_usuario, p_banca) THEN
      SET v_err = 'La fecha es anterior a la permitida';
    END IF;
  END IF;
  IF v_err = '' THEN
    IF TRIM(v_desc) = '' THEN
      SET v_err = 'Ingrese la descripcion';
    ELSEIF CHAR_LENGTH(v_desc) > 200 THEN
      SET v_err = 'La descripcion admite 200 caracteres';
    ELSEIF NOT b_texto_linea(v_desc) THEN
      SET v_err = b_texto_mensaje('La descripcion', v_desc);
    ELSE
      SET v_err = b_texto_json_mensaje('Los datos del gasto', p_data);
    END IF;
  END IF;
  IF v_err = '' THEN
    SET v_moneda = IF(JSON_VALID(p_data), exjs(p_data, 'moneda'), NULL);
    IF IFNULL(v_moneda, '') = '' THEN
      SET v_err = 'Los datos del gasto no indican la moneda';
    END IF;
  END IF;
  IF v_err = '' AND v_valor < 0 THEN
    -- The expense this reversal cancels, named by its id: same bank, concept, date, currency and amount,
    -- not reversed yet.
    SET v_revierte = gas_id(exjs(p_data, 'revierte'));
    IF v_revierte IS NULL THEN
      SET v_err = 'Los datos del gasto no indican el gasto que se revierte';
    ELSE
      SET v_revierte = (SELECT g.id FROM gastosgene g
                         WHERE g.id = v_revierte AND g.codigo_ban = p_banca AND g.tip_gas = v_concepto
                           AND g.fecha = v_dia AND g.monto = -v_valor AND g.id_revierte IS NULL
                           AND exjs(g.gasto_data, 'moneda') = v_moneda
                           AND NOT EXISTS (SELECT 1 FROM gastosgene r WHERE r.id_revierte = g.id)
                         FOR UPDATE);
      IF v_revierte IS NULL THEN
        SET v_err = 'No hay un gasto sin reversar con ese concepto, fecha, moneda y monto';
      END IF;
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    SET @b_gasto_rechazo = v_err;
    RETURN 0;
  END IF;
  INSERT INTO gastosgene (fecha, fechah, descripcion, monto, tip_gas, est, fecha_est, codigo_ban, gasto_data, id_revierte)
  VALUES (v_dia, TIMESTAMP(hoy(), ahora()), v_desc, v_valor, v_concepto, 'P', NULL, p_banca, p_data, v_revierte);
  SET v_id = LAST_INSERT_ID();
  SET @b_gasto_rechazo = NULL;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' id=', v_id, IF(v_revierte IS NULL, '', CONCAT(' revierte=', v_revierte))));
  RETURN v_id;
END$$

CREATE OR REPLACE FUNCTION b_gasto_concilia(p_id TEXT, p_est TEXT, p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_id BIGINT UNSIGNED DEFAULT gas_id(p_id);
  DECLARE v_est VARCHAR(5) DEFAULT TRIM(IFNULL(p_est, ''));
  DECLARE v_antes CHAR(1);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_gasto_concilia ', IFNULL(p_id, ''), ' ', IFNULL(p_est, '')), 1000);
  IF b_sesion_ok('b_gasto_concilia', 94) <> '' THEN
    SET v_err = b_sesion_ok('b_gasto_concilia', 94);
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, IFNULL(p_token, ''), '', 94);
  END IF;
  IF v_err = '' THEN
    SELECT est INTO v_antes FROM gastosgene WHERE id = v_id AND codigo_ban = p_banca FOR UPDATE;
    IF v_antes IS NULL THEN
      SET v_err = 'El gasto no existe en su banca';
    ELSEIF BINARY v_est NOT IN ('P', 'C', 'V') THEN
      SET v_err = 'Estado invalido';
    ELSEIF v_antes = v_est THEN
      SET v_err = 'El gasto ya tiene ese estado';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    RETURN 'N';
  END IF;
  UPDATE gastosgene SET est = v_est, fecha_est = hoy() WHERE id = v_id;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' antes=', v_antes));
  RETURN 'S';
END$$

DELIMITER ;
