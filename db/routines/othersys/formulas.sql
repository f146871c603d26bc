-- The formula language of the other systems' parameters: an arithmetic expression of decimal literals
-- (digits, at most one point with digits after it), the names C2..C10, POR, QUE, GAN, VENTAS, COMISION,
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
--          with an operand stack and an operator stack. A division by 0 gives 0 and sets flag; so does
--          a result out of range. The result is rounded once to cents. A text that is no formula gives
--          0 with flag set (the writers store only valid ones).
DELIMITER $$

CREATE OR REPLACE PROCEDURE ots_token(IN p_txt TEXT, INOUT p_pos INT, OUT p_tipo CHAR(1), OUT p_val VARCHAR(200))
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_len INT DEFAULT CHAR_LENGTH(IFNULL(p_txt, ''));
  DECLARE v_ini INT;
  DECLARE c CHAR(1);
  SET p_val = '';
  WHILE p_pos <= v_len AND SUBSTRING(p_txt, p_pos, 1) = ' ' DO
    SET p_pos = p_pos + 1;
  END WHILE;
  IF p_pos > v_len THEN
    SET p_tipo = 'F';
  ELSE
    SET c = SUBSTRING(p_txt, p_pos, 1), v_ini = p_pos;
    -- Characters are told apart by their bytes against fixed lists: a pattern per character cost
    -- more than the rest of an evaluation.
    IF LOCATE(BINARY c, '0123456789.') > 0 THEN
      WHILE p_pos <= v_len AND LOCATE(BINARY SUBSTRING(p_txt, p_pos, 1), '0123456789.') > 0 DO
        SET p_pos = p_pos + 1;
      END WHILE;
      SET p_val = SUBSTRING(p_txt, v_ini, p_pos - v_ini);
      SET p_tipo = IF(CHAR_LENGTH(p_val) <= 30 AND p_val REGEXP '^[0-9]+([.][0-9]+)?$', 'N', 'X');
    ELSEIF LOCATE(BINARY c, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz') > 0 THEN
      WHILE p_pos <= v_len
            AND LOCATE(BINARY SUBSTRING(p_txt, p_pos, 1),
                       'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789') > 0 DO
        SET p_pos = p_pos + 1;
      END WHILE;
      SET p_val = LEFT(UPPER(SUBSTRING(p_txt, v_ini, p_pos - v_ini)), 200), p_tipo = 'V';
    ELSEIF c IN ('+', '-', '*', '/', '(', ')') THEN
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
  DECLARE EXIT HANDLER FOR SQLSTATE '22003' SET p_res = 0, p_flag = 1;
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

DELIMITER ;
