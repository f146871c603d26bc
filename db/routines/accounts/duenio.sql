-- Who writes which account: the one check every writer of a figure that moves an account calls, once the
-- session and the identity passed. A sub-bank's balance is its debt to its parent, so a bank writes only
-- for codes strictly below it: payments and sends, various charges, loans and their instalments, fixed
-- charges, the other systems' lines and closings, and the parameters that price a code.
--
--   acc_escritura_error(bank, user, kind, code, entered_by, day) -> '' or the refusal for the user.
--     kind 'A' an agency, 'R' a sub-bank. Refused, in this order:
--       - a code the network does not know ('La agencia no existe', 'El receptor no existe'; the head
--         office has no account);
--       - a code outside the bank's tree (its parent, a sibling, a sibling's child); the head office
--         reaches every code but its own. An agency of the bank itself lies below it;
--       - entered_by (the bank that entered the entry being changed or deleted; NULL for a new entry) is
--         neither the bank nor a bank below it: an entry goes only through the bank that made it or one
--         above that one. It answers before the next check, naming the bank that can take the entry back;
--       - the bank's own code: no session sets what its own code owes;
--       - day (the day the write posts or takes back; NULL when it posts none) outside the user's window
--         for charges (acc_dia_error: from b_usu_dia_cargo up to today).
--   acc_banca_superior(bank, other) 1 when other lies strictly above bank (the head office above all).
--   acc_quien_texto(bank) the refusal of an entry that bank made, to a bank that is not it nor above it.
DELIMITER $$

CREATE OR REPLACE FUNCTION acc_quien_texto(p_quien TEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
  RETURN LEFT(CONCAT('Lo registro la banca ', IFNULL(p_quien, ''),
                     ': solo ella o una banca superior puede cambiarlo o eliminarlo'), 200)$$

CREATE OR REPLACE FUNCTION acc_banca_superior(p_banca TEXT, p_otra TEXT) RETURNS TINYINT
  READS SQL DATA
  RETURN p_otra IS NOT NULL AND p_banca IS NOT NULL AND p_otra <> p_banca
     AND (p_otra = '0001' OR EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = p_banca AND ancestro = p_otra))$$

CREATE OR REPLACE FUNCTION acc_escritura_error(p_banca TEXT, p_usuario TEXT, p_clase CHAR(1), p_codigo TEXT,
                                               p_quien TEXT, p_dia DATE)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_duenio VARCHAR(10);
  IF p_clase = 'A' THEN
    SET v_duenio = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo);
  ELSE
    SET v_duenio = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo);
  END IF;
  IF v_duenio IS NULL OR (p_clase <> 'A' AND v_duenio = '0001') THEN
    RETURN IF(p_clase = 'A', 'La agencia no existe', 'El receptor no existe');
  END IF;
  IF p_banca <> '0001' AND NOT b_subarbol(v_duenio, p_banca) THEN
    RETURN LEFT(CONCAT('El codigo ', p_codigo, ' no pertenece a su red'), 200);
  END IF;
  -- An entry a bank above entered names that bank, on the sub-bank's own code too: the parent may be
  -- below the bank that entered it, and then cannot take it back either.
  IF p_quien IS NOT NULL AND p_quien <> p_banca AND p_banca <> '0001' AND NOT b_subarbol(p_quien, p_banca) THEN
    RETURN acc_quien_texto(p_quien);
  END IF;
  IF p_clase <> 'A' AND v_duenio = p_banca THEN
    RETURN 'Su banca no escribe en su propia cuenta: lo hace la banca de la que depende';
  END IF;
  IF p_dia IS NOT NULL THEN
    RETURN acc_dia_error(p_dia, p_usuario, p_banca);
  END IF;
  RETURN '';
END$$

DELIMITER ;
