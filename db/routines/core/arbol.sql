-- The sub-bank tree (datos_banca.codigo_pad) and the agencies hanging from it.
-- A first-level sub-bank has an empty parent (or '0001'); the head bank '0001' stands above them.
-- arbol_rec holds the ancestors of every sub-bank; the triggers below keep it in step with every
-- insert, delete and change of code or parent of datos_banca, and refuse a parent that would close a
-- cycle. Walks stop after 100 levels, far beyond any depth version.max_rec allows.
-- Text answers are declared ascii ('SI'/'NO') or utf8mb4_unicode_ci, the collation of the tables and
-- of every client connection: a function's answer compared with a column or a quoted literal must
-- not mix collations.
--
--   b_niv_rec(code)             level of a sub-bank: 1 below the head bank; 0 for '0001' or unknown
--   esmirec(code, bank)         'SI' when the sub-bank lies strictly below bank, else 'NO'
--   b_subarbol(code, bank)      1 when the sub-bank is bank itself or lies below it (inclusive)
--   esmiag(agency, bank)        'SI' when the agency's owner is bank or lies below it; a sub-bank code
--                               in place of the agency answers like b_subarbol
--   ShwMisAge(bank)             the agencies of bank's sub-tree as quoted codes joined by ",", for an
--                               "in (...)" condition; "''" when there are none
--   cualnombre(agency)          the agency's name ('' when unknown)
--   cualnombre_rec(code)        the bank's or sub-bank's name ('' when unknown)
--   cualbanca(agency)           the owning sub-bank of the agency ('' when unknown)
DELIMITER $$

-- Recomputes the ancestors of p_codigo and of every sub-bank below it, and the chains of their
-- agencies (agencias_pad_fis); NULL rebuilds the whole of arbol_rec only (pad_fis.sql rebuilds its own
-- table when it loads).
CREATE OR REPLACE PROCEDURE b_arbol_rehacer(IN p_codigo VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  IF p_codigo IS NULL THEN
    DELETE FROM arbol_rec;
    INSERT IGNORE INTO arbol_rec (codigo, ancestro, dist)
      WITH RECURSIVE sube (codigo, ancestro, dist) AS (
        SELECT codigo_ban, codigo_ban, 0 FROM datos_banca
        UNION ALL
        SELECT s.codigo, d.codigo_pad, s.dist + 1
          FROM sube s JOIN datos_banca d ON d.codigo_ban = s.ancestro
         WHERE d.codigo_pad NOT IN ('', '0001') AND s.dist < 100
      )
      SELECT codigo, ancestro, dist FROM sube;
  ELSE
    DELETE FROM arbol_rec WHERE codigo IN (
      WITH RECURSIVE baja (codigo) AS (
        SELECT p_codigo UNION SELECT d.codigo_ban FROM datos_banca d JOIN baja ON d.codigo_pad = baja.codigo
      )
      SELECT codigo FROM baja);
    INSERT IGNORE INTO arbol_rec (codigo, ancestro, dist)
      WITH RECURSIVE baja (codigo) AS (
        SELECT p_codigo UNION SELECT d.codigo_ban FROM datos_banca d JOIN baja ON d.codigo_pad = baja.codigo
      ),
      sube (codigo, ancestro, dist) AS (
        SELECT d.codigo_ban, d.codigo_ban, 0 FROM datos_banca d JOIN baja ON d.codigo_ban = baja.codigo
        UNION ALL
        SELECT s.codigo, d.codigo_pad, s.dist + 1
          FROM sube s JOIN datos_banca d ON d.codigo_ban = s.ancestro
         WHERE d.codigo_pad NOT IN ('', '0001') AND s.dist < 100
      )
      SELECT codigo, ancestro, dist FROM sube;
    -- The agencies of the re-walked sub-tree follow it (network/pad_fis.sql).
    CALL b_pad_fis_rehacer(p_codigo);
  END IF;
END$$

CREATE OR REPLACE TRIGGER datos_banca_antes_alta BEFORE INSERT ON datos_banca FOR EACH ROW
BEGIN
  -- A parent that is the new code itself, or a row already waiting below that code, closes a cycle.
  IF NEW.codigo_pad = NEW.codigo_ban
     OR EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = NEW.codigo_pad AND ancestro = NEW.codigo_ban) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No puede ser receptor de un sub-nivel suyo...';
  END IF;
END$$

CREATE OR REPLACE TRIGGER datos_banca_alta AFTER INSERT ON datos_banca FOR EACH ROW
  CALL b_arbol_rehacer(NEW.codigo_ban)$$

CREATE OR REPLACE TRIGGER datos_banca_antes_cambio BEFORE UPDATE ON datos_banca FOR EACH ROW
BEGIN
  IF NEW.codigo_pad <> OLD.codigo_pad
     AND (NEW.codigo_pad = NEW.codigo_ban
          OR EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = NEW.codigo_pad AND ancestro = OLD.codigo_ban)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No puede ser receptor de un sub-nivel suyo...';
  END IF;
END$$

CREATE OR REPLACE TRIGGER datos_banca_cambio AFTER UPDATE ON datos_banca FOR EACH ROW
BEGIN
  IF BINARY NEW.codigo_ban <> BINARY OLD.codigo_ban THEN
    CALL b_arbol_rehacer(OLD.codigo_ban);
    CALL b_arbol_rehacer(NEW.codigo_ban);
  ELSEIF BINARY NEW.codigo_pad <> BINARY OLD.codigo_pad THEN
    CALL b_arbol_rehacer(NEW.codigo_ban);
  END IF;
END$$

CREATE OR REPLACE TRIGGER datos_banca_baja AFTER DELETE ON datos_banca FOR EACH ROW
  CALL b_arbol_rehacer(OLD.codigo_ban)$$

CREATE OR REPLACE FUNCTION b_niv_rec(p_codigo TEXT) RETURNS INT
  READS SQL DATA
BEGIN
  IF p_codigo IS NULL OR p_codigo = '0001' THEN
    RETURN 0;
  END IF;
  RETURN IFNULL((SELECT MAX(dist) + 1 FROM arbol_rec WHERE codigo = p_codigo), 0);
END$$

CREATE OR REPLACE FUNCTION esmirec(p_codigo TEXT, p_banca TEXT) RETURNS VARCHAR(2) CHARSET ascii
  READS SQL DATA
BEGIN
  IF p_codigo IS NULL OR p_banca IS NULL OR p_codigo = '0001' OR p_codigo = p_banca THEN
    RETURN 'NO';
  END IF;
  IF p_banca = '0001' THEN
    RETURN IF(EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo), 'SI', 'NO');
  END IF;
  RETURN IF(EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = p_codigo AND ancestro = p_banca), 'SI', 'NO');
END$$

CREATE OR REPLACE FUNCTION b_subarbol(p_codigo TEXT, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  IF p_banca = '0001' THEN
    RETURN EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo);
  END IF;
  RETURN EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = p_codigo AND ancestro = p_banca);
END$$

CREATE OR REPLACE FUNCTION esmiag(p_codigo TEXT, p_banca TEXT) RETURNS VARCHAR(2) CHARSET ascii
  READS SQL DATA
BEGIN
  DECLARE v_ban VARCHAR(10);
  IF p_banca = '0001' THEN
    RETURN IF(EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo)
              OR EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo), 'SI', 'NO');
  END IF;
  SET v_ban = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo);
  RETURN IF(EXISTS (SELECT 1 FROM arbol_rec WHERE codigo = IFNULL(v_ban, p_codigo) AND ancestro = p_banca),
            'SI', 'NO');
END$$

CREATE OR REPLACE FUNCTION ShwMisAge(p_banca TEXT) RETURNS MEDIUMTEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_lista MEDIUMTEXT;
  IF p_banca = '0001' THEN
    SET v_lista = (SELECT GROUP_CONCAT(QUOTE(codigo_age) ORDER BY codigo_age SEPARATOR ',') FROM agencias_banca);
  ELSE
    SET v_lista = (SELECT GROUP_CONCAT(QUOTE(a.codigo_age) ORDER BY a.codigo_age SEPARATOR ',')
                     FROM arbol_rec r JOIN agencias_banca a ON a.codigo_ban = r.codigo
                    WHERE r.ancestro = p_banca);
  END IF;
  RETURN IFNULL(v_lista, '''''');
END$$

CREATE OR REPLACE FUNCTION cualnombre(p_agencia TEXT) RETURNS VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT nombre_age FROM agencias_banca WHERE codigo_age = p_agencia), '');
END$$

CREATE OR REPLACE FUNCTION cualnombre_rec(p_codigo TEXT) RETURNS VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT nombre_ban FROM datos_banca WHERE codigo_ban = p_codigo), '');
END$$

CREATE OR REPLACE FUNCTION cualbanca(p_agencia TEXT) RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_agencia), '');
END$$

DELIMITER ;

-- Rebuild the ancestors from the rows already there (a database loaded before these triggers).
CALL b_arbol_rehacer(NULL);
