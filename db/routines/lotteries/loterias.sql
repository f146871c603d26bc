-- Attributes of a lottery of the catalogue (loterias_banca2), asked inside the console's statements
-- by the lottery's code (codigo_lot, compared case-insensitively). Text answers are declared
-- utf8mb4_unicode_ci, the collation of the tables and of every client connection (see arbol.sql).
--
--   sig_lot(L)           the kind letter, the first character of signo_lot: 'N' without sign, 'S' with
--                        sign, 'P' four digits, any other an animal lottery; NULL for an unknown lottery
--   lote_dia(L, d)       1 when L plays on date d (bit WEEKDAY(d) of fecha_lot, Monday 1 .. Sunday 64;
--                        a NULL mask plays every day), else 0 (unknown lottery or NULL date too)
--   est_lot(L)           1 when L is closed for today's sales: it does not play today (hoy()), its
--                        closing hour for today's weekday (hora_lot1 Monday .. hora_lot7 Sunday) is
--                        missing, or ahora() has reached that hour; else 0. estado_lot is the
--                        callers' own filter.
--   lote_config(L, n)    the character at 1-based position n of lote_cfg; '0' when missing
--   lote_producto(L), lote_operadora(L)   product and operator ('' for an unknown lottery)
--   lote_pos(L)          the display position (posicion); NULL for an unknown lottery
--   cualanimal_pre(t)    the animal of a played or drawn animal text t: the kind letter (the lottery's
--                        sig_lot, animalitos.tipo_sorteo) followed by the number as stored, e.g. "A12",
--                        "DZ0", "105". The answer is "<number>.<name>", the number in canonical form:
--                        "Z0", "0", and "90" where no lottery of that kind keeps the zero animal in its
--                        own slot (lote_cfg position 9), all name the zero animal "0"; "00" stays; any
--                        other number of one or two digits loses its leading zero ("05" gives "5").
--                        An animal without a name, or a number that is none, gives "<number>." (the
--                        number as received when it is none). The two-animal kind 'F' takes four
--                        digits, two per animal ("90" is the zero animal), and answers
--                        "<name1>/<name2>": nom_animal of the first, nom_animal2 of the second
--                        (its nom_animal when that is empty), '' where unknown. Readers split the
--                        answer at "." with SUBSTRING_INDEX: the part before the first "." is the
--                        number, the part after the last "." the animal. NULL for NULL.
-- Internal:
--   b_animal_canon(number, zero_slot)  the canonical number above ('0', '00', '1'..'99'), NULL when the
--                        text is no animal number; zero_slot 1 keeps "90" as animal 90
DELIMITER $$

CREATE OR REPLACE FUNCTION sig_lot(p_loteria TEXT) RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT LEFT(signo_lot, 1) FROM loterias_banca2 WHERE codigo_lot = p_loteria);
END$$

CREATE OR REPLACE FUNCTION lote_dia(p_loteria TEXT, p_fecha DATE) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_mascara INT DEFAULT (SELECT IFNULL(fecha_lot, 127) FROM loterias_banca2 WHERE codigo_lot = p_loteria);
  IF v_mascara IS NULL OR p_fecha IS NULL THEN
    RETURN 0;
  END IF;
  RETURN (v_mascara >> WEEKDAY(p_fecha)) & 1;
END$$

CREATE OR REPLACE FUNCTION est_lot(p_loteria TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_cierre TIME;
  IF lote_dia(p_loteria, v_hoy) = 0 THEN
    RETURN 1;
  END IF;
  SET v_cierre = (SELECT CASE WEEKDAY(v_hoy) WHEN 0 THEN hora_lot1 WHEN 1 THEN hora_lot2 WHEN 2 THEN hora_lot3
                                             WHEN 3 THEN hora_lot4 WHEN 4 THEN hora_lot5 WHEN 5 THEN hora_lot6
                                             ELSE hora_lot7 END
                    FROM loterias_banca2 WHERE codigo_lot = p_loteria);
  RETURN IF(v_cierre IS NULL OR ahora() >= v_cierre, 1, 0);
END$$

CREATE OR REPLACE FUNCTION lote_config(p_loteria TEXT, p_posicion INT) RETURNS CHAR(1) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v CHAR(1);
  IF p_posicion IS NULL OR p_posicion < 1 THEN
    RETURN '0';
  END IF;
  SET v = (SELECT SUBSTRING(lote_cfg, p_posicion, 1) FROM loterias_banca2 WHERE codigo_lot = p_loteria);
  RETURN IF(IFNULL(v, '') = '', '0', v);
END$$

CREATE OR REPLACE FUNCTION lote_producto(p_loteria TEXT) RETURNS VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT producto FROM loterias_banca2 WHERE codigo_lot = p_loteria), '');
END$$

CREATE OR REPLACE FUNCTION lote_operadora(p_loteria TEXT) RETURNS VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT operadora FROM loterias_banca2 WHERE codigo_lot = p_loteria), '');
END$$

CREATE OR REPLACE FUNCTION lote_pos(p_loteria TEXT) RETURNS INT
  READS SQL DATA
BEGIN
  RETURN (SELECT posicion FROM loterias_banca2 WHERE codigo_lot = p_loteria);
END$$

CREATE OR REPLACE FUNCTION b_animal_canon(p_numero TEXT, p_cero_propio TINYINT) RETURNS VARCHAR(3) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v VARCHAR(20) DEFAULT UPPER(LEFT(p_numero, 20));
  IF v IN ('Z0', '0') OR (v = '90' AND NOT IFNULL(p_cero_propio, 0)) THEN
    RETURN '0';
  END IF;
  IF v = '00' THEN
    RETURN '00';
  END IF;
  IF v REGEXP '^[0-9]{1,2}$' THEN
    RETURN CAST(CAST(v AS UNSIGNED) AS CHAR);
  END IF;
  RETURN NULL;
END$$

CREATE OR REPLACE FUNCTION cualanimal_pre(p_texto TEXT) RETURNS VARCHAR(100) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_tipo CHAR(1) DEFAULT UPPER(LEFT(p_texto, 1));
  DECLARE v_numero VARCHAR(20) DEFAULT UPPER(SUBSTRING(p_texto, 2, 20));
  DECLARE v_canon, v_canon2 VARCHAR(3);
  IF p_texto IS NULL THEN
    RETURN NULL;
  END IF;
  IF v_tipo = 'F' AND v_numero REGEXP '^[0-9]{4}$' THEN
    SET v_canon = b_animal_canon(LEFT(v_numero, 2), 0), v_canon2 = b_animal_canon(RIGHT(v_numero, 2), 0);
    -- The first animal by its name, the second by its second name (its own name where it has none),
    -- as the premiation form names a typed pair.
    RETURN CONCAT(IFNULL((SELECT nom_animal FROM animalitos WHERE tipo_sorteo = 'F' AND id_animal = v_canon), ''), '/',
                  IFNULL((SELECT IF(nom_animal2 = '', nom_animal, nom_animal2) FROM animalitos
                           WHERE tipo_sorteo = 'F' AND id_animal = v_canon2), ''));
  END IF;
  SET v_canon = b_animal_canon(v_numero, EXISTS (SELECT 1 FROM loterias_banca2
                                                  WHERE LEFT(signo_lot, 1) = v_tipo AND SUBSTRING(lote_cfg, 9, 1) = '1'));
  IF v_canon IS NULL THEN
    RETURN CONCAT(v_numero, '.');
  END IF;
  RETURN CONCAT(v_canon, '.', IFNULL((SELECT nom_animal FROM animalitos WHERE tipo_sorteo = v_tipo AND id_animal = v_canon), ''));
END$$

DELIMITER ;
