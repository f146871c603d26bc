-- What the writers of commissions, limits and prize values share (porcentaje_agencia,
-- porcentaje_receptor, maximos_receptor). All internal; the writers call them.
--   b_val_central(bank)       1 when the bank argument is the head office's '0001' or the super-user
--                             text (cfg_banca 'superusu_texto', compared exactly): no caps apply and
--                             the lottery state may change. The caller has already checked the
--                             argument with b_banca_alcance.
--   b_val_guarda(arg)         1 when a value argument asks to keep the stored value: NULL, empty, or
--                             beginning with "=".
--   b_val_nombre(n)           the name of value n (1..13) for the messages.
--   b_val_lee(arg, n, bank, user, text, OUT value)
--                             value n: NULL to keep, else the number by the amount rule (no sign, ten
--                             whole digits, four decimals: the columns' DECIMAL(14,4)); 1..3 are whole
--                             percentages, rounded half up on purpose, 0..100. Refuses through
--                             b_rechazo with the rule's message naming the value otherwise.
--   b_val_estado(arg, bank, user, text, OUT state)
--                             the state argument: NULL for "=" or empty, else 'A' or 'D'; refuses
--                             any other text.
--   b_val_tope(bank, lottery, n)   bank's maximum of value n for the lottery (maximos_receptor); 0
--                             (no cap) without a row.
--   b_val_topes(bank, user, text, lottery, v1..v13)
--                             refuses when a value that changes exceeds its cap (cap > 0).
--   b_val_lee_todos(state, a1..a13, bank, user, text, OUT state, OUT v1..v13)
--                             the state (b_val_estado; NULL where a writer has none) and then values
--                             1..13 in that order (b_val_lee): the first wrong argument is refused.
--   b_val_permite(central, state, stored state, bank, text, lottery, v1..v13)
--                             what a bank other than the head office or the super-user text may not
--                             do to one row: change its state (NULL asks for none) or exceed its caps.
--   b_val_loteria_exige(lottery, text, OUT code)   the stored code of the lottery; refuses an unknown one.
--   b_val_agencia_exige(agency, bank, text, OUT code)
--                             the stored code of the agency; refuses one that does not exist or lies
--                             outside the bank's sub-tree (b_banca_alcance).
--   b_val_en_conjunto(set, lottery)   1 when the lottery belongs to the set argument: 'TT' every
--                             lottery, 'TN' without sign, 'TS' with sign, 'TA' figures (kinds other
--                             than N, S and P), '4C' four digits, anything else a list of ids split
--                             on ",", each token trimmed, empty ones ignored and a token longer than
--                             three characters read as three-character ids one after another.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_val_central(p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_texto VARCHAR(255) DEFAULT IFNULL((SELECT valor FROM cfg_banca WHERE clave = 'superusu_texto'), '');
  RETURN BINARY IFNULL(p_banca, '') = '0001' OR (v_texto <> '' AND BINARY p_banca = BINARY v_texto);
END$$

CREATE OR REPLACE FUNCTION b_val_guarda(p_arg TEXT) RETURNS TINYINT
  DETERMINISTIC NO SQL
  RETURN p_arg IS NULL OR TRIM(p_arg) = '' OR LEFT(TRIM(p_arg), 1) = '='$$

CREATE OR REPLACE FUNCTION b_val_nombre(p_n INT) RETURNS VARCHAR(30) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN ELT(p_n, 'Porcentaje Triples', 'Porcentaje Termina', 'Ganancias/Perdida', 'Tope de Triples',
             'Tope de Terminales', 'Valor Triple', 'Valor Terminal', 'Valor Punta', 'Arriba y Abajo Ter',
             'Aproxima Triple', 'Combinado 3 cifra', 'Combinado 4 cifra', 'Valor Esqui Termina')$$

CREATE OR REPLACE PROCEDURE b_val_lee(IN p_arg TEXT, IN p_n INT, IN p_banca TEXT, IN p_usuario TEXT,
                                      IN p_texto TEXT, OUT p_valor DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  DECLARE v DECIMAL(38,10);
  DECLARE v_mensaje VARCHAR(255);
  SET p_valor = NULL;
  IF NOT b_val_guarda(p_arg) THEN
    SET v_mensaje = b_importe_mensaje(b_val_nombre(p_n), p_arg, 10, 4, 0);
    IF v_mensaje <> '' THEN
      CALL b_rechazo(p_banca, p_usuario, p_texto, v_mensaje);
    END IF;
    SET v = b_importe(p_arg);
    IF p_n <= 3 THEN
      SET v = ROUND(v, 0);
      IF v > 100 THEN
        CALL b_rechazo(p_banca, p_usuario, p_texto,
                       CONCAT(b_val_nombre(p_n), ' debe estar entre 0 y 100'));
      END IF;
    END IF;
    SET p_valor = v;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_val_estado(IN p_arg TEXT, IN p_banca TEXT, IN p_usuario TEXT, IN p_texto TEXT,
                                         OUT p_estado CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DECLARE v TEXT DEFAULT UPPER(TRIM(IFNULL(p_arg, '')));
  SET p_estado = NULL;
  IF v IN ('A', 'D') THEN
    SET p_estado = v;
  ELSEIF v NOT IN ('', '=') THEN
    CALL b_rechazo(p_banca, p_usuario, p_texto, CONCAT('Estado no valido: ', LEFT(p_arg, 20)));
  END IF;
END$$

CREATE OR REPLACE FUNCTION b_val_tope(p_banca TEXT, p_loteria TEXT, p_n INT) RETURNS DECIMAL(14,4)
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT ELT(p_n, valor_por, valor_por_ter, valor_gan, tope_tri, tope_ter, valor_tri, valor_ter,
                             valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter)
                   FROM maximos_receptor WHERE codigo_ban = p_banca AND codigo_lot = p_loteria), 0);
END$$

CREATE OR REPLACE PROCEDURE b_val_topes(IN p_banca TEXT, IN p_usuario TEXT, IN p_texto TEXT, IN p_loteria TEXT,
    IN v1 DECIMAL(14,4), IN v2 DECIMAL(14,4), IN v3 DECIMAL(14,4), IN v4 DECIMAL(14,4), IN v5 DECIMAL(14,4),
    IN v6 DECIMAL(14,4), IN v7 DECIMAL(14,4), IN v8 DECIMAL(14,4), IN v9 DECIMAL(14,4), IN v10 DECIMAL(14,4),
    IN v11 DECIMAL(14,4), IN v12 DECIMAL(14,4), IN v13 DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  DECLARE n INT DEFAULT 1;
  DECLARE v, tope DECIMAL(14,4);
  WHILE n <= 13 DO
    SET v = ELT(n, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
    IF v IS NOT NULL THEN
      SET tope = b_val_tope(p_banca, p_loteria, n);
      IF tope > 0 AND v > tope THEN
        CALL b_rechazo(b_sesion_banca(), p_usuario, p_texto,
                       CONCAT(b_val_nombre(n), ' supera el maximo de su banca (', 0e0 + tope, ') en ', p_loteria));
      END IF;
    END IF;
    SET n = n + 1;
  END WHILE;
END$$

CREATE OR REPLACE PROCEDURE b_val_lee_todos(IN p_estado TEXT, IN p_v1 TEXT, IN p_v2 TEXT, IN p_v3 TEXT,
    IN p_v4 TEXT, IN p_v5 TEXT, IN p_v6 TEXT, IN p_v7 TEXT, IN p_v8 TEXT, IN p_v9 TEXT, IN p_v10 TEXT, IN p_v11 TEXT,
    IN p_v12 TEXT, IN p_v13 TEXT, IN p_banca TEXT, IN p_usuario TEXT, IN p_texto TEXT, OUT o_estado CHAR(1),
    OUT v1 DECIMAL(14,4), OUT v2 DECIMAL(14,4), OUT v3 DECIMAL(14,4), OUT v4 DECIMAL(14,4), OUT v5 DECIMAL(14,4),
    OUT v6 DECIMAL(14,4), OUT v7 DECIMAL(14,4), OUT v8 DECIMAL(14,4), OUT v9 DECIMAL(14,4), OUT v10 DECIMAL(14,4),
    OUT v11 DECIMAL(14,4), OUT v12 DECIMAL(14,4), OUT v13 DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  CALL b_val_estado(p_estado, p_banca, p_usuario, p_texto, o_estado);
  CALL b_val_lee(p_v1, 1, p_banca, p_usuario, p_texto, v1);
  CALL b_val_lee(p_v2, 2, p_banca, p_usuario, p_texto, v2);
  CALL b_val_lee(p_v3, 3, p_banca, p_usuario, p_texto, v3);
  CALL b_val_lee(p_v4, 4, p_banca, p_usuario, p_texto, v4);
  CALL b_val_lee(p_v5, 5, p_banca, p_usuario, p_texto, v5);
  CALL b_val_lee(p_v6, 6, p_banca, p_usuario, p_texto, v6);
  CALL b_val_lee(p_v7, 7, p_banca, p_usuario, p_texto, v7);
  CALL b_val_lee(p_v8, 8, p_banca, p_usuario, p_texto, v8);
  CALL b_val_lee(p_v9, 9, p_banca, p_usuario, p_texto, v9);
  CALL b_val_lee(p_v10, 10, p_banca, p_usuario, p_texto, v10);
  CALL b_val_lee(p_v11, 11, p_banca, p_usuario, p_texto, v11);
  CALL b_val_lee(p_v12, 12, p_banca, p_usuario, p_texto, v12);
  CALL b_val_lee(p_v13, 13, p_banca, p_usuario, p_texto, v13);
END$$

CREATE OR REPLACE PROCEDURE b_val_permite(IN p_central TINYINT, IN p_estado CHAR(1), IN p_actual CHAR(1),
    IN p_banca TEXT, IN p_texto TEXT, IN p_loteria TEXT,
    IN v1 DECIMAL(14,4), IN v2 DECIMAL(14,4), IN v3 DECIMAL(14,4), IN v4 DECIMAL(14,4), IN v5 DECIMAL(14,4),
    IN v6 DECIMAL(14,4), IN v7 DECIMAL(14,4), IN v8 DECIMAL(14,4), IN v9 DECIMAL(14,4), IN v10 DECIMAL(14,4),
    IN v11 DECIMAL(14,4), IN v12 DECIMAL(14,4), IN v13 DECIMAL(14,4))
  MODIFIES SQL DATA
BEGIN
  IF NOT p_central THEN
    IF p_estado IS NOT NULL AND BINARY p_estado <> BINARY IFNULL(p_actual, '') THEN
      CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), p_texto,
                     'Solo la banca central puede cambiar el estado de una loteria');
    END IF;
    CALL b_val_topes(p_banca, b_sesion_usuario(), p_texto, p_loteria, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11,
                     v12, v13);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_val_loteria_exige(IN p_loteria TEXT, IN p_texto TEXT, OUT p_codigo VARCHAR(40))
  MODIFIES SQL DATA
BEGIN
  SET p_codigo = (SELECT codigo_lot FROM loterias_banca2 WHERE codigo_lot = p_loteria);
  IF p_codigo IS NULL THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), p_texto,
                   CONCAT('La loteria ', LEFT(IFNULL(p_loteria, ''), 40), ' no existe'));
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_val_agencia_exige(IN p_agencia TEXT, IN p_banca TEXT, IN p_texto TEXT,
                                                OUT p_codigo VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  SET p_codigo = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = p_agencia);
  IF p_codigo IS NULL OR NOT b_banca_alcance(p_agencia, p_banca) THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), p_texto, 'La agencia no pertenece a su banca');
  END IF;
END$$

CREATE OR REPLACE FUNCTION b_val_en_conjunto(p_conjunto TEXT, p_loteria TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_set TEXT DEFAULT TRIM(IFNULL(p_conjunto, ''));
  DECLARE v_id VARCHAR(20);
  DECLARE v_clase VARCHAR(5);
  DECLARE v_resto, v_item TEXT;
  SELECT id, LEFT(signo_lot, 1) INTO v_id, v_clase FROM loterias_banca2 WHERE codigo_lot = p_loteria;
  IF v_clase IS NULL AND v_id IS NULL THEN
    RETURN 0;
  END IF;
  CASE v_set
    WHEN 'TT' THEN RETURN 1;
    WHEN 'TN' THEN RETURN v_clase = 'N';
    WHEN 'TS' THEN RETURN v_clase = 'S';
    WHEN 'TA' THEN RETURN IFNULL(v_clase, '') NOT IN ('N', 'S', 'P');
    WHEN '4C' THEN RETURN v_clase = 'P';
    ELSE BEGIN END;
  END CASE;
  SET v_resto = CONCAT(v_set, ',');
  WHILE v_resto <> '' DO
    SET v_item = SUBSTRING_INDEX(v_resto, ',', 1);
    SET v_resto = SUBSTRING(v_resto, CHAR_LENGTH(v_item) + 2);
    SET v_item = TRIM(v_item);
    IF CHAR_LENGTH(v_item) > 3 THEN
      -- Ids joined without their separator: three characters each.
      WHILE v_item <> '' DO
        IF LEFT(v_item, 3) = v_id THEN
          RETURN 1;
        END IF;
        SET v_item = SUBSTRING(v_item, 4);
      END WHILE;
    ELSEIF v_item <> '' AND v_item = v_id THEN
      RETURN 1;
    END IF;
  END WHILE;
  RETURN 0;
END$$

DELIMITER ;
