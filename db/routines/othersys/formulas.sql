-- The formula language of the other systems' parameters: an arithmetic expression of decimal literals
-- (at most 28 digits, and at most one point with 1 to 10 digits after it), the names C2..C10, POR, QUE, GAN, VENTAS, COMISION,
-- PREMIOS and QUEDA in any case, the operators + - * /, parentheses and unary minus. Blanks separate
-- tokens and are otherwise ignored.
--
-- A formula is never turned into SQL. Nothing here prepares or executes a statement: the text is read
-- one token at a time by ots_token, which knows only literals, names and the six operator characters
-- (anything else is an error token), and the evaluator computes on DECIMAL values with two stacks
-- kept in strings. Names are looked up in a JSON object of values only after they are matched against
-- the fixed list, so the path of that lookup is always one of those names.
--
-- Internal:
--   ots_token(text, INOUT pos, OUT kind, OUT value)
--       the token at pos (1-based), pos moved past it. kind: 'N' literal, 'V' name (value upper-cased),
--       'O' operator or parenthesis, 'F' end of text, 'X' anything else.
--   ots_nombre_ok(name)   1 for the names of the language.
--   ots_formula_error(text) -> '' when the text is a formula, else "Formula invalida: <text>".
--       A state machine over the tokens: an operand (literal, name, '(' opening a group, or unary '-')
--       is expected at the start, after an operator and after '('; an operator or ')' after an operand
--       or ')'; the parenthesis depth never drops below 0 and ends at 0. The empty text is no formula.
--   ots_evaluar(text, values, OUT result, OUT flag)
--       1. every name replaced by its value as a numeric literal ('(-x)' when negative); a name whose
--          value is JSON null (a field that did not read as a number) counts 0 and sets flag;
--       2. the substituted text checked against ^[0-9.+\-*/() ]+$;
--       3. evaluated by operator precedence (unary minus, then * and /, then + and -, left to right)
--          with an operand stack and an operator stack. A division by 0 gives 0 and sets flag (1); a
--          step or a result out of range gives 0 and flag 2. The result is rounded once to cents. A text
--          that is no formula gives 0 with flag 1 (the writers store only valid ones).
--   ots_compilar(text)    the text's steps in ots_formula / ots_formula_paso, once:
--       the same token reading and operator precedence as ots_evaluar, each operator written out as a
--       step in the order ots_evaluar applies it, so that running the steps gives its result exactly.
--   ots_figuras_lote(system)  the figures of every line of the import's scratch table ots_calculo (made
--       by ots_lote_guardar) as ots_figuras computes them one line at a time: each formula's steps
--       run over all the lines with that formula at once, one UPDATE per step, in registers r1..r8 of
--       DECIMAL(38,10) as ots_evaluar's stacks hold them. A step that would leave that range makes the
--       register NULL, which every later step keeps NULL (the formula gives 0 and the flag, as
--       ots_evaluar's handler does); a division by 0 gives 0 and the flag and goes on. A figure that
--       leaves the range of an amount (a formula's, or utilidad and utilidad_total computed from the
--       others) is 0 and marks its line `fuera`: the import refuses that line. A line whose formulas
--       need more than eight registers is computed by ots_figuras.
DELIMITER $$

CREATE OR REPLACE PROCEDURE ots_token(IN p_txt TEXT, INOUT p_pos INT, OUT p_tipo CHAR(1), OUT p_val VARCHAR(200))
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_len INT DEFAULT CHAR_LENGTH(IFNULL(p_txt, ''));
  DECLARE v_ini INT;
  DECLARE c CHAR(1);
  SET p_val = '';
  WHILE p_pos <= v_len AND SUBSTRING(p_txt, p_pos, 1) = BINARY ' ' DO
    SET p_pos = p_pos + 1;
  END WHILE;
  IF p_pos > v_len THEN
    SET p_tipo = 'F';
  ELSE
    SET c = SUBSTRING(p_txt, p_pos, 1), v_ini = p_pos;
    -- Characters are told apart by their bytes against fixed lists: a pattern per character cost
    -- more than the rest of an evaluation, and a comparison under the text's collation would take a
    -- fullwidth '＋' or '（' for the operator.
    IF LOCATE(BINARY c, '0123456789.') > 0 THEN
      WHILE p_pos <= v_len AND LOCATE(BINARY SUBSTRING(p_txt, p_pos, 1), '0123456789.') > 0 DO
        SET p_pos = p_pos + 1;
      END WHILE;
      SET p_val = SUBSTRING(p_txt, v_ini, p_pos - v_ini);
      -- A literal the evaluator's DECIMAL(38,10) holds exactly: at most 28 whole digits and 10 decimals.
      SET p_tipo = IF(CHAR_LENGTH(p_val) <= 39 AND p_val REGEXP '^[0-9]{1,28}([.][0-9]{1,10})?$', 'N', 'X');
    ELSEIF LOCATE(BINARY c, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz') > 0 THEN
      WHILE p_pos <= v_len
            AND LOCATE(BINARY SUBSTRING(p_txt, p_pos, 1),
                       'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789') > 0 DO
        SET p_pos = p_pos + 1;
      END WHILE;
      SET p_val = LEFT(UPPER(SUBSTRING(p_txt, v_ini, p_pos - v_ini)), 200), p_tipo = 'V';
    ELSEIF LOCATE(BINARY c, '+-*/()') > 0 THEN
      SET p_val = c, p_tipo = 'O', p_pos = p_pos + 1;
    ELSE
      SET p_val = c, p_tipo = 'X', p_pos = p_pos + 1;
    END IF;
  END IF;
END$$

CREATE OR REPLACE FUNCTION ots_nombre_ok(p_nombre VARCHAR(200)) RETURNS TINYINT
  DETERMINISTIC NO SQL
  RETURN BINARY p_nombre IN ('C2', 'C3', 'C4', 'C5', 'C6', 'C7', 'C8', 'C9', 'C10', 'POR', 'QUE', 'GAN', 'VENTAS',
                             'COMISION', 'PREMIOS', 'QUEDA')$$

CREATE OR REPLACE FUNCTION ots_formula_error(p_txt TEXT) RETURNS VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_pos INT DEFAULT 1;
  DECLARE v_tipo CHAR(1);
  DECLARE v_val VARCHAR(200);
  DECLARE v_operando TINYINT DEFAULT 1;   -- 1: an operand is expected next
  DECLARE v_nivel INT DEFAULT 0;
  DECLARE v_ok TINYINT DEFAULT 1;
  -- A control character (NUL, a line break, a tab) is no part of a formula, not even as a blank.
  IF CHAR_LENGTH(IFNULL(p_txt, '')) > 200 OR NOT b_texto_linea(p_txt) THEN
    SET v_ok = 0;
  END IF;
  lee: WHILE v_ok DO
    CALL ots_token(p_txt, v_pos, v_tipo, v_val);
    IF v_tipo = 'F' THEN
      SET v_ok = NOT v_operando AND v_nivel = 0;
      LEAVE lee;
    ELSEIF v_tipo = 'X' OR (v_tipo = 'V' AND NOT ots_nombre_ok(v_val)) THEN
      SET v_ok = 0;
    ELSEIF v_operando THEN
      IF v_tipo IN ('N', 'V') THEN
        SET v_operando = 0;
      ELSEIF v_val = '(' THEN
        SET v_nivel = v_nivel + 1;
      ELSEIF v_val <> '-' THEN
        SET v_ok = 0;
      END IF;
    ELSE
      IF v_tipo <> 'O' OR v_val = '(' THEN
        SET v_ok = 0;
      ELSEIF v_val = ')' THEN
        SET v_nivel = v_nivel - 1, v_ok = v_nivel >= 0;
      ELSE
        SET v_operando = 1;
      END IF;
    END IF;
  END WHILE;
  RETURN IF(v_ok, '', LEFT(CONCAT('Formula invalida: ', REGEXP_REPLACE(IFNULL(p_txt, ''), '[[:cntrl:]]', '?')), 300));
END$$

-- Pops the top of a stack kept as items joined by '|' (the top last).
CREATE OR REPLACE PROCEDURE ots_pop(INOUT p_pila TEXT, OUT p_item VARCHAR(80))
  DETERMINISTIC NO SQL
BEGIN
  IF p_pila = '' THEN
    SET p_item = NULL;
  ELSEIF LOCATE('|', p_pila) = 0 THEN
    SET p_item = p_pila, p_pila = '';
  ELSE
    SET p_item = SUBSTRING_INDEX(p_pila, '|', -1);
    SET p_pila = LEFT(p_pila, CHAR_LENGTH(p_pila) - CHAR_LENGTH(p_item) - 1);
  END IF;
END$$

-- Applies the operator on top of the operator stack to the operand stack. Unary minus is '~'.
CREATE OR REPLACE PROCEDURE ots_aplicar(INOUT p_nums TEXT, INOUT p_ops TEXT, INOUT p_flag TINYINT)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_op VARCHAR(80);
  DECLARE v_a VARCHAR(80);
  DECLARE v_b VARCHAR(80);
  DECLARE a DECIMAL(38,10);
  DECLARE b DECIMAL(38,10);
  DECLARE r DECIMAL(38,10);
  CALL ots_pop(p_ops, v_op);
  CALL ots_pop(p_nums, v_b);
  IF v_op = '~' THEN
    SET r = -CAST(v_b AS DECIMAL(38,10));
  ELSE
    CALL ots_pop(p_nums, v_a);
    SET a = CAST(v_a AS DECIMAL(38,10)), b = CAST(v_b AS DECIMAL(38,10));
    IF v_op = '+' THEN
      SET r = a + b;
    ELSEIF v_op = '-' THEN
      SET r = a - b;
    ELSEIF v_op = '*' THEN
      SET r = a * b;
    ELSEIF b = 0 THEN
      SET r = 0, p_flag = 1;
    ELSE
      SET r = a / b;
    END IF;
  END IF;
  SET p_nums = IF(p_nums = '', CAST(r AS CHAR), CONCAT(p_nums, '|', r));
END$$

CREATE OR REPLACE PROCEDURE ots_evaluar(IN p_txt TEXT, IN p_valores TEXT, OUT p_res DECIMAL(14,2), OUT p_flag TINYINT)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_pos INT DEFAULT 1;
  DECLARE v_tipo CHAR(1);
  DECLARE v_val VARCHAR(200);
  DECLARE v_num TEXT;
  DECLARE v_expr TEXT DEFAULT '';
  DECLARE v_nums TEXT DEFAULT '';
  DECLARE v_ops TEXT DEFAULT '';
  DECLARE v_top VARCHAR(80);
  DECLARE v_operando TINYINT DEFAULT 1;
  DECLARE v_prec INT;
  DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET p_res = 0, p_flag = 2;
  SET p_flag = 0, p_res = 0;
  IF ots_formula_error(p_txt) <> '' THEN
    SET p_flag = 1;
  ELSE
    -- 1. Names replaced by their values as literals.
    sustituye: LOOP
      CALL ots_token(p_txt, v_pos, v_tipo, v_val);
      IF v_tipo = 'F' THEN LEAVE sustituye; END IF;
      IF v_tipo = 'V' THEN
        SET v_num = JSON_VALUE(p_valores, CONCAT('$.', v_val));
        IF v_num IS NULL OR v_num NOT REGEXP '^-?[0-9]+([.][0-9]+)?$' THEN
          SET v_num = '0', p_flag = 1;
        END IF;
        SET v_val = IF(LEFT(v_num, 1) = '-', CONCAT('(', v_num, ')'), v_num);
      END IF;
      SET v_expr = CONCAT(v_expr, ' ', v_val);
    END LOOP;
    -- 2. Only literals and operators are left.
    IF v_expr NOT REGEXP '^[0-9.+*/() -]+$' THEN
      SET p_flag = 1;
    ELSE
      -- 3. Operator precedence over the two stacks.
      SET v_pos = 1;
      evalua: LOOP
        CALL ots_token(v_expr, v_pos, v_tipo, v_val);
        IF v_tipo = 'F' THEN LEAVE evalua; END IF;
        IF v_tipo = 'N' THEN
          SET v_nums = IF(v_nums = '', v_val, CONCAT(v_nums, '|', v_val)), v_operando = 0;
        ELSEIF v_val = '(' THEN
          SET v_ops = CONCAT(v_ops, IF(v_ops = '', '', '|'), '(');
        ELSEIF v_val = ')' THEN
          WHILE SUBSTRING_INDEX(v_ops, '|', -1) <> '(' DO
            CALL ots_aplicar(v_nums, v_ops, p_flag);
          END WHILE;
          CALL ots_pop(v_ops, v_top);
        ELSEIF v_operando THEN
          -- Unary minus binds tightest and to the right: nothing is applied before it.
          SET v_ops = CONCAT(v_ops, IF(v_ops = '', '', '|'), '~');
        ELSE
          SET v_prec = IF(v_val IN ('*', '/'), 2, 1);
          WHILE v_ops <> '' AND SUBSTRING_INDEX(v_ops, '|', -1) <> '('
                AND CASE SUBSTRING_INDEX(v_ops, '|', -1) WHEN '~' THEN 3 WHEN '*' THEN 2 WHEN '/' THEN 2 ELSE 1 END >= v_prec DO
            CALL ots_aplicar(v_nums, v_ops, p_flag);
          END WHILE;
          SET v_ops = CONCAT(v_ops, IF(v_ops = '', '', '|'), v_val), v_operando = 1;
        END IF;
      END LOOP;
      WHILE v_ops <> '' DO
        CALL ots_aplicar(v_nums, v_ops, p_flag);
      END WHILE;
      SET p_res = ROUND(CAST(v_nums AS DECIMAL(38,10)), 2);
    END IF;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE ots_compilar(IN p_txt VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_bin)
  MODIFIES SQL DATA
compila: BEGIN
  DECLARE v_pos INT DEFAULT 1;
  DECLARE v_tipo CHAR(1);
  DECLARE v_val VARCHAR(200);
  DECLARE v_ops VARCHAR(400) DEFAULT '';   -- the operator stack, one character an entry, the top last
  DECLARE v_op CHAR(1);
  DECLARE v_operando TINYINT DEFAULT 1;
  DECLARE v_prec INT;
  DECLARE v_paso INT DEFAULT 0;
  DECLARE v_prof INT DEFAULT 0;
  DECLARE v_max INT DEFAULT 0;
  DECLARE v_id INT UNSIGNED;
  IF EXISTS (SELECT 1 FROM ots_formula WHERE formula = p_txt) THEN
    LEAVE compila;
  END IF;
  IF ots_formula_error(p_txt) <> '' THEN
    INSERT IGNORE INTO ots_formula (formula, valida, pasos, regs) VALUES (p_txt, 0, 0, 0);
    LEAVE compila;
  END IF;
  -- Compiled meanwhile by a transaction that held its key: nothing left to do.
  INSERT IGNORE INTO ots_formula (formula, valida, pasos, regs) VALUES (p_txt, 1, 0, 0);
  IF ROW_COUNT() = 0 THEN
    LEAVE compila;
  END IF;
  SET v_id = LAST_INSERT_ID();
  lee: LOOP
    CALL ots_token(p_txt, v_pos, v_tipo, v_val);
    IF v_tipo = 'F' THEN LEAVE lee; END IF;
    IF v_tipo IN ('N', 'V') THEN
      SET v_paso = v_paso + 1, v_prof = v_prof + 1, v_max = GREATEST(v_max, v_prof), v_operando = 0;
      INSERT INTO ots_formula_paso (id, paso, op, var, lit, reg)
      VALUES (v_id, v_paso, 'P',
              IF(v_tipo = 'V', FIELD(v_val, 'C2', 'C3', 'C4', 'C5', 'C6', 'C7', 'C8', 'C9', 'C10', 'POR', 'QUE', 'GAN',
                                     'VENTAS', 'COMISION', 'PREMIOS', 'QUEDA'), 0),
              IF(v_tipo = 'N', CAST(v_val AS DECIMAL(38,10)), 0), v_prof);
    ELSEIF v_val = '(' THEN
      SET v_ops = CONCAT(v_ops, '(');
    ELSEIF v_val = ')' OR NOT v_operando THEN
      -- A ')' applies everything down to its '('; a binary operator what binds at least as tightly.
      SET v_prec = IF(v_val IN ('*', '/'), 2, 1);
      aplica: WHILE v_ops <> '' DO
        SET v_op = RIGHT(v_ops, 1);
        IF v_op = '(' OR (v_val <> ')' AND IF(v_op = '~', 3, IF(v_op IN ('*', '/'), 2, 1)) < v_prec) THEN
          LEAVE aplica;
        END IF;
        SET v_ops = LEFT(v_ops, CHAR_LENGTH(v_ops) - 1), v_paso = v_paso + 1;
        IF v_op <> '~' THEN
          SET v_prof = v_prof - 1;
        END IF;
        INSERT INTO ots_formula_paso (id, paso, op, reg) VALUES (v_id, v_paso, v_op, v_prof);
      END WHILE;
      IF v_val = ')' THEN
        SET v_ops = LEFT(v_ops, CHAR_LENGTH(v_ops) - 1);
      ELSE
        SET v_ops = CONCAT(v_ops, v_val), v_operando = 1;
      END IF;
    ELSE
      -- Unary minus binds tightest and to the right: nothing is applied before it.
      SET v_ops = CONCAT(v_ops, '~');
    END IF;
  END LOOP;
  WHILE v_ops <> '' DO
    SET v_op = RIGHT(v_ops, 1), v_ops = LEFT(v_ops, CHAR_LENGTH(v_ops) - 1), v_paso = v_paso + 1;
    IF v_op <> '~' THEN
      SET v_prof = v_prof - 1;
    END IF;
    INSERT INTO ots_formula_paso (id, paso, op, reg) VALUES (v_id, v_paso, v_op, v_prof);
  END WHILE;
  UPDATE ots_formula SET pasos = v_paso, regs = v_max WHERE id = v_id;
END$$

-- One step over the lines of ots_calculo whose slot p_slot (1 ventas, 2 comision, 3 premios, 4 queda,
-- 5 utilidad) has formula p_id: in order, it computes the exact value (beyond DECIMAL(38,10) it is
-- NULL, and NULL stays NULL) and puts it in register p_reg. p_fused runs a push and the binary operator
-- right after it as one step: the operand (p_var, p_lit) is the right-hand side instead of register
-- p_reg + 1, which holds exactly what the push would have put there (every operand fits a register).
CREATE OR REPLACE PROCEDURE ots_lote_paso(IN p_slot TINYINT, IN p_id INT UNSIGNED, IN p_op CHAR(1), IN p_var TINYINT,
                                          IN p_lit DECIMAL(38,10), IN p_reg INT, IN p_fused TINYINT)
  MODIFIES SQL DATA
  UPDATE ots_calculo
     SET a = IF(p_op = 'P',
                CASE p_var WHEN 0 THEN p_lit WHEN 1 THEN v2 WHEN 2 THEN v3 WHEN 3 THEN v4 WHEN 4 THEN v5 WHEN 5 THEN v6
                  WHEN 6 THEN v7 WHEN 7 THEN v8 WHEN 8 THEN v9 WHEN 9 THEN v10 WHEN 10 THEN por WHEN 11 THEN que
                  WHEN 12 THEN gan WHEN 13 THEN ventas WHEN 14 THEN comision WHEN 15 THEN premios WHEN 16 THEN queda END,
                CASE p_reg WHEN 1 THEN r1 WHEN 2 THEN r2 WHEN 3 THEN r3 WHEN 4 THEN r4 WHEN 5 THEN r5 WHEN 6 THEN r6
                  WHEN 7 THEN r7 WHEN 8 THEN r8 END),
         b = IF(p_fused,
                CASE p_var WHEN 0 THEN p_lit WHEN 1 THEN v2 WHEN 2 THEN v3 WHEN 3 THEN v4 WHEN 4 THEN v5 WHEN 5 THEN v6
                  WHEN 6 THEN v7 WHEN 7 THEN v8 WHEN 8 THEN v9 WHEN 9 THEN v10 WHEN 10 THEN por WHEN 11 THEN que
                  WHEN 12 THEN gan WHEN 13 THEN ventas WHEN 14 THEN comision WHEN 15 THEN premios WHEN 16 THEN queda END,
                CASE p_reg WHEN 1 THEN r2 WHEN 2 THEN r3 WHEN 3 THEN r4 WHEN 4 THEN r5 WHEN 5 THEN r6 WHEN 6 THEN r7
                  WHEN 7 THEN r8 END),
         flag_f = flag_f OR (p_op = '/' AND b <=> 0),
         nv = CASE p_op
                WHEN 'P' THEN a
                WHEN '~' THEN -a
                WHEN '+' THEN a + b
                WHEN '-' THEN a - b
                WHEN '*' THEN IF(ABS(CAST(a AS DOUBLE) * CAST(b AS DOUBLE)) >= 2e28, NULL, a * b)
                WHEN '/' THEN IF(b = 0, IF(a IS NULL, NULL, 0),
                                 IF(ABS(CAST(a AS DOUBLE) / CAST(b AS DOUBLE)) >= 2e28, NULL, a / b))
              END,
         nv = IF(ABS(ROUND(nv, 10)) >= 1e28, NULL, nv),
         r1 = IF(p_reg = 1, nv, r1), r2 = IF(p_reg = 2, nv, r2), r3 = IF(p_reg = 3, nv, r3),
         r4 = IF(p_reg = 4, nv, r4), r5 = IF(p_reg = 5, nv, r5), r6 = IF(p_reg = 6, nv, r6),
         r7 = IF(p_reg = 7, nv, r7), r8 = IF(p_reg = 8, nv, r8)
   WHERE CASE p_slot WHEN 1 THEN fv WHEN 2 THEN fc WHEN 3 THEN fp WHEN 4 THEN fq ELSE fu END = p_id AND NOT lenta$$

-- The steps of formula p_id over the lines of ots_calculo whose slot p_slot has it, in order; a push
-- followed by the binary operator that consumes it runs as one step (ots_lote_paso).
CREATE OR REPLACE PROCEDURE ots_lote_formula(IN p_slot TINYINT, IN p_id INT UNSIGNED)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_push TINYINT DEFAULT 0;   -- a push not yet run: its operand and register
  DECLARE v_var TINYINT;
  DECLARE v_lit DECIMAL(38,10);
  DECLARE v_reg INT;
  FOR s IN (SELECT op, var, lit, reg FROM ots_formula_paso WHERE id = p_id ORDER BY paso) DO
    IF v_push AND s.op IN ('+', '-', '*', '/') AND s.reg = v_reg - 1 THEN
      CALL ots_lote_paso(p_slot, p_id, s.op, v_var, v_lit, s.reg, 1);
      SET v_push = 0;
    ELSE
      IF v_push THEN
        CALL ots_lote_paso(p_slot, p_id, 'P', v_var, v_lit, v_reg, 0);
      END IF;
      SET v_push = s.op = 'P', v_var = s.var, v_lit = s.lit, v_reg = s.reg;
      IF NOT v_push THEN
        CALL ots_lote_paso(p_slot, p_id, s.op, 0, 0, s.reg, 0);
      END IF;
    END IF;
  END FOR;
  IF v_push THEN
    CALL ots_lote_paso(p_slot, p_id, 'P', v_var, v_lit, v_reg, 0);
  END IF;
END$$

-- The figures of the lines of ots_calculo in the order ots_figuras computes them. Each slot's formulas
-- run first; then the slot's figure is taken from r1, rounded once to cents (out of range on the way,
-- or out of DECIMAL(14,2), it is 0 with the flag; an invalid formula has no steps and so gives the
-- same), and r1 and the step's flag are cleared for the next slot.
CREATE OR REPLACE PROCEDURE ots_figuras_lote(IN p_sis INT UNSIGNED)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_ventas, v_comision, v_premios, v_queda, v_utilidad, v_total DECIMAL(14,2);
  DECLARE v_error TINYINT;
  DECLARE v_slot TINYINT DEFAULT 1;
  WHILE v_slot <= 5 DO
    FOR x IN (SELECT DISTINCT CASE v_slot WHEN 1 THEN fv WHEN 2 THEN fc WHEN 3 THEN fp WHEN 4 THEN fq ELSE fu END AS id
                FROM ots_calculo WHERE NOT lenta) DO
      IF x.id IS NOT NULL THEN
        CALL ots_lote_formula(v_slot, x.id);
      END IF;
    END FOR;
    IF v_slot < 5 THEN
      -- In order, left to right: the figure (NULL when out of range), the flag, the slot's column. No
      -- retention without a release day and its formula.
      UPDATE ots_calculo
         SET a = IF(r1 IS NULL OR ABS(ROUND(r1, 2)) >= 1000000000000, NULL, ROUND(r1, 2)),
             flag = flag OR flag_f OR a IS NULL,
             fuera = fuera OR (a IS NULL AND NOT invalida),
             ventas = IF(v_slot = 1, IFNULL(a, 0), ventas), comision = IF(v_slot = 2, IFNULL(a, 0), comision),
             premios = IF(v_slot = 3, IFNULL(a, 0), premios), queda = IF(v_slot = 4, IFNULL(a, 0), queda),
             r1 = NULL, flag_f = 0
       WHERE NOT lenta AND (v_slot <> 4 OR fq IS NOT NULL);
    ELSE
      -- Without its formula, utilidad is VENTAS - COMISION - PREMIOS. Either, and utilidad_total, may
      -- leave the range: 0 and the line out.
      UPDATE ots_calculo
         SET flag = flag OR (fu IS NOT NULL AND (flag_f OR r1 IS NULL OR ABS(ROUND(r1, 2)) >= 1000000000000)),
             utilidad = IF(fu IS NULL, IF(ABS(ventas - comision - premios) >= 1000000000000, 0, ventas - comision - premios),
                           IF(r1 IS NULL OR ABS(ROUND(r1, 2)) >= 1000000000000, 0, ROUND(r1, 2))),
             fuera = fuera OR IF(fu IS NULL, ABS(ventas - comision - premios) >= 1000000000000,
                                 NOT invalida AND (r1 IS NULL OR ABS(ROUND(r1, 2)) >= 1000000000000))
                     OR ABS(utilidad - ROUND(utilidad * gan / 100, 2)) >= 1000000000000,
             utilidad_total = IF(ABS(utilidad - ROUND(utilidad * gan / 100, 2)) >= 1000000000000, 0,
                                 utilidad - ROUND(utilidad * gan / 100, 2))
       WHERE NOT lenta;
    END IF;
    SET v_slot = v_slot + 1;
  END WHILE;
  -- A formula deeper than the registers: one line at a time.
  FOR x IN (SELECT n, clase, codigo, v2, v3, v4, v5, v6, v7, v8, v9, v10 FROM ots_calculo WHERE lenta) DO
    CALL ots_figuras(x.clase, p_sis, x.codigo,
                     JSON_OBJECT('C2', CAST(x.v2 AS CHAR), 'C3', CAST(x.v3 AS CHAR), 'C4', CAST(x.v4 AS CHAR),
                                 'C5', CAST(x.v5 AS CHAR), 'C6', CAST(x.v6 AS CHAR), 'C7', CAST(x.v7 AS CHAR),
                                 'C8', CAST(x.v8 AS CHAR), 'C9', CAST(x.v9 AS CHAR), 'C10', CAST(x.v10 AS CHAR)),
                     v_ventas, v_comision, v_premios, v_queda, v_utilidad, v_total, v_error);
    UPDATE ots_calculo SET ventas = v_ventas, comision = v_comision, premios = v_premios, queda = v_queda,
                           utilidad = v_utilidad, utilidad_total = v_total, flag = v_error <> 0, fuera = v_error = 2
     WHERE n = x.n;
  END FOR;
END$$

DELIMITER ;
