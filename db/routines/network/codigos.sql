-- One code names one thing: an agency's code is no sub-bank's, a sub-bank's no agency's. The accounts,
-- the day rows, the loans and the locks key an entry by its code alone, so a sub-bank and an agency
-- sharing one would read and block each other's accounts across trees.
--
--   b_codigo_ajeno_error(kind, code) -> '' or the refusal: a new agency ('A') whose code a sub-bank (the
--       head office included) already has, or a new sub-bank ('R') whose code an agency already has.
--       Every writer that makes an agency or a sub-bank calls it, once the code's 'acc:' row is held
--       (acc_bloquear), just before its insert: its reads are locking ones, so two consoles making an
--       agency and a sub-bank of one code at once are judged one after the other. Internal.
--   b_codigos_dobles() -> the codes that name an agency and a sub-bank at once in the data loaded (''
--       when none), ', ' between, ascending: data of an earlier build, named by the loader (scripts/dbctl
--       load) for the head office to rename. Internal.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_codigo_ajeno_error(p_clase CHAR(1), p_codigo TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_n INT DEFAULT 0;
  IF p_clase = 'A' THEN
    SELECT COUNT(*) INTO v_n FROM datos_banca WHERE codigo_ban = p_codigo LOCK IN SHARE MODE;
    RETURN IF(v_n > 0, LEFT(CONCAT('El codigo ', p_codigo, ' ya es de un receptor: una agencia lleva otro'), 128), '');
  END IF;
  SELECT COUNT(*) INTO v_n FROM agencias_banca WHERE codigo_age = p_codigo LOCK IN SHARE MODE;
  RETURN IF(v_n > 0, LEFT(CONCAT('El codigo ', p_codigo, ' ya es de una agencia: un receptor lleva otro'), 128), '');
END$$

CREATE OR REPLACE FUNCTION b_codigos_dobles() RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
  RETURN IFNULL((SELECT GROUP_CONCAT(a.codigo_age ORDER BY a.codigo_age SEPARATOR ', ')
                   FROM agencias_banca a JOIN datos_banca d ON d.codigo_ban = a.codigo_age), '')$$

DELIMITER ;
