-- agencias_pad_fis: per agency the id_rec of every receiver above it, from the top: niv1 is the head
-- bank '0001', then each sub-bank of the agency's chain down to its owner, so a statement finds the
-- agencies below a sub-bank at any level with FIND_IN_SET over niv1..niv20. Kept here:
--   - the triggers of agencias_banca: a new agency, a change of its code or owner, its deletion;
--   - b_arbol_rehacer (arbol.sql), which re-walks a moved sub-tree and then calls b_pad_fis_rehacer
--     for it, so every agency under the moved sub-bank follows it.
-- An agency more than 20 levels down (the head bank and 19 sub-banks) has no room in the row: the
-- change that would put it there is refused.
-- Internal (the console may not execute them):
--   b_pad_fis_poner(agency, owner)  writes the row of one agency
--   b_pad_fis_rehacer(code)         rewrites the rows of the agencies of code's sub-tree; NULL: all
--   b_pad_fis_nivel(list, k)        the k-th id of a list joined by "," (NULL past its end)
DELIMITER $$

CREATE OR REPLACE FUNCTION b_pad_fis_nivel(p_lista TEXT, p_k INT) RETURNS INT UNSIGNED
  DETERMINISTIC NO SQL
BEGIN
  IF IFNULL(p_lista, '') = '' OR p_k < 1
     OR p_k > 1 + CHAR_LENGTH(p_lista) - CHAR_LENGTH(REPLACE(p_lista, ',', '')) THEN
    RETURN NULL;
  END IF;
  RETURN CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(p_lista, ',', p_k), ',', -1) AS UNSIGNED);
END$$

CREATE OR REPLACE PROCEDURE b_pad_fis_poner(IN p_agencia VARCHAR(10), IN p_banca VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_n INT;
  DECLARE v_lista TEXT;
  -- The owner's chain from the top (arbol_rec never lists the head bank as an ancestor).
  SELECT COUNT(*), GROUP_CONCAT(d.id_rec ORDER BY r.dist DESC SEPARATOR ',') INTO v_n, v_lista
    FROM arbol_rec r JOIN datos_banca d ON d.codigo_ban = r.ancestro
   WHERE r.codigo = p_banca AND r.ancestro <> '0001';
  IF v_n > 19 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Una agencia no puede quedar a mas de 20 niveles de la banca: cadena de receptores demasiado larga';
  END IF;
  REPLACE INTO agencias_pad_fis (cod_agencia, niv1, niv2, niv3, niv4, niv5, niv6, niv7, niv8, niv9, niv10, niv11, niv12, niv13, niv14, niv15, niv16, niv17, niv18, niv19, niv20)
  VALUES (p_agencia, (SELECT id_rec FROM datos_banca WHERE codigo_ban = '0001'),
          b_pad_fis_nivel(v_lista, 1),
          b_pad_fis_nivel(v_lista, 2),
          b_pad_fis_nivel(v_lista, 3),
          b_pad_fis_nivel(v_lista, 4),
          b_pad_fis_nivel(v_lista, 5),
          b_pad_fis_nivel(v_lista, 6),
          b_pad_fis_nivel(v_lista, 7),
          b_pad_fis_nivel(v_lista, 8),
          b_pad_fis_nivel(v_lista, 9),
          b_pad_fis_nivel(v_lista, 10),
          b_pad_fis_nivel(v_lista, 11),
          b_pad_fis_nivel(v_lista, 12),
          b_pad_fis_nivel(v_lista, 13),
          b_pad_fis_nivel(v_lista, 14),
          b_pad_fis_nivel(v_lista, 15),
          b_pad_fis_nivel(v_lista, 16),
          b_pad_fis_nivel(v_lista, 17),
          b_pad_fis_nivel(v_lista, 18),
          b_pad_fis_nivel(v_lista, 19));
END$$

-- The sub-tree is followed by codigo_pad, so a sub-bank just deleted still reaches the agencies it
-- owned.
CREATE OR REPLACE PROCEDURE b_pad_fis_rehacer(IN p_codigo VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  IF p_codigo IS NULL OR p_codigo = '0001' THEN
    DELETE FROM agencias_pad_fis;
    FOR a IN (SELECT codigo_age, codigo_ban FROM agencias_banca) DO
      CALL b_pad_fis_poner(a.codigo_age, a.codigo_ban);
    END FOR;
  ELSE
    FOR a IN (WITH RECURSIVE baja (codigo) AS (
                SELECT p_codigo UNION SELECT d.codigo_ban FROM datos_banca d JOIN baja ON d.codigo_pad = baja.codigo
              )
              SELECT g.codigo_age, g.codigo_ban FROM agencias_banca g JOIN baja ON g.codigo_ban = baja.codigo) DO
      CALL b_pad_fis_poner(a.codigo_age, a.codigo_ban);
    END FOR;
  END IF;
END$$

CREATE OR REPLACE TRIGGER agencias_pad_fis_alta AFTER INSERT ON agencias_banca FOR EACH ROW
  CALL b_pad_fis_poner(NEW.codigo_age, NEW.codigo_ban)$$

CREATE OR REPLACE TRIGGER agencias_pad_fis_cambio AFTER UPDATE ON agencias_banca FOR EACH ROW
BEGIN
  IF NEW.codigo_age <> OLD.codigo_age OR NEW.codigo_ban <> OLD.codigo_ban THEN
    DELETE FROM agencias_pad_fis WHERE cod_agencia = OLD.codigo_age;
    CALL b_pad_fis_poner(NEW.codigo_age, NEW.codigo_ban);
  END IF;
END$$

CREATE OR REPLACE TRIGGER agencias_pad_fis_baja AFTER DELETE ON agencias_banca FOR EACH ROW
  DELETE FROM agencias_pad_fis WHERE cod_agencia = OLD.codigo_age$$

DELIMITER ;

-- Rebuild the rows from the agencies already there (a database loaded before these triggers).
CALL b_pad_fis_rehacer(NULL);
