-- What a ticket line is: the one definition, kept on the line itself.
--
--   clase_linea(L, numero, signo)  the classification of a line of lottery L, as text
--                        "<valida>/<tipo>/<familia>/<cifras>", e.g. "1/9/ter/2", "1/13/tri/",
--                        "0//tri/" for a line that can never win. Number lotteries (kind N, S, P):
--                          d 3 ter 1 | dd 2 ter 2 | ddd 1 tri 3 | dddd (P only) 8 tri 4 |
--                          "A"dd 4 ter 2 | "V"ddd 6 tri 3 | "V"dddd (P only) 7 tri 4;
--                        an S lottery needs a sign of its set: the twelve zodiac codes, or the
--                        Ca-signs ("Ca2", "Ca1", "CaM") when position 8 of its lote_cfg is '1'.
--                        Animal lotteries: an animal is two characters whose canon() is not NULL
--                        ("05", "90", "Z0"); one-animal kinds: 9 ter 2, with the Ca-sign required on
--                        "EA"; a Mega lottery (code beginning "Meg") 9 with signo '' and 15 with
--                        "MEG"; the two-animal kind F: 10 ter 2 for one animal, 11 tri 4 for a pair;
--                        pletas "T" (13) and "C" (14), tri, of 2 to 6 distinct animals, not on F.
--                        "B" and anything after it is a raffle ticket (90 tri) on every kind.
--                        Anything else, and any line of an unknown lottery, is invalid (family tri).
--                        Reads the lottery once; compare animals through canon(), never as text.
--   lineas_invalidas     the stored lines (both tables) that can never win: the integrity list.
--   lineas_desacordes    the stored lines whose classification columns disagree with clase_linea
--                        (it reads the catalogue as it is now; empty while no lottery changed kind).
--
-- Triggers of ren_tickets and historico_ren_tickets fill tipo, familia, cifras and valida when a line
-- is written and when its lottery, number or sign change; a writer never sends them.
--
-- A line's id (id_ren) names it for life: the close moves it by id, a prize, an annulment and the
-- history name it by id. A new line sent without one (0, the columns' default) takes the next of the
-- sequence ren_tickets_id in the insert trigger of its table, with the definer's rights: no
-- application account may write the sequence (the terminals' account only reads it), so it never goes
-- back and the id is new without a look at either table. An id the writer sends (b_linea_id_dado) is
-- refused to the terminals' account; for any other writer the sequence is moved past it, so that it
-- never gives it again, and a new line of ren_tickets must name no line of either table (the history
-- takes the close's moves, and the administrator's, whose line is still in ren_tickets meanwhile).
-- Once written, a line's id never changes, for any account and through any statement (an UPDATE of one
-- table or of several, INSERT ... ON DUPLICATE KEY UPDATE): the update triggers of both tables refuse it
-- (b_linea_id_fijo). A line moved onto another id would leave its paid prize on the old one and win again
-- under the new, or take an id the sequence has still to give. The close moves lines whole and never
-- rewrites an id; ren_tickets_cierre and ren_tickets_aparte take no update of any account or routine.
-- Internal: b_linea_clase(L, numero, signo, OUT valida, OUT tipo, OUT familia, OUT cifras), the
-- classification split into the columns (the triggers call it); b_linea_id_dado(id, look up), the
-- check of an id a writer sent; b_linea_id_fijo(old id, new id), the refusal of a changed id.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_linea_id_dado(IN p_id BIGINT UNSIGNED, IN p_buscar TINYINT)
  MODIFIES SQL DATA
BEGIN
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' THEN
    IF @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Un terminal no elige el id_ren de la linea';
  END IF;
  -- A read here locks what it reads: only for an id sent, never on a sale's path.
  IF p_buscar AND EXISTS (SELECT 1 FROM historico_ren_tickets WHERE id_ren = p_id) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El id_ren de la linea ya existe en el historico';
  END IF;
  IF p_buscar AND EXISTS (SELECT 1 FROM ren_tickets WHERE id_ren = p_id) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El id_ren de la linea ya existe';
  END IF;
  -- Past the sequence: it moves on (never back) beyond the id. SETVAL takes no expression; a row
  -- written into the sequence sets it the same way.
  IF p_id >= (SELECT next_not_cached_value FROM ren_tickets_id) THEN
    INSERT INTO ren_tickets_id (next_not_cached_value, minimum_value, maximum_value, start_value, increment,
                                cache_size, cycle_option, cycle_count)
    SELECT GREATEST(next_not_cached_value, p_id + 1), minimum_value, maximum_value, start_value, increment,
           cache_size, cycle_option, cycle_count
      FROM ren_tickets_id;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_linea_id_fijo(IN p_viejo BIGINT UNSIGNED, IN p_nuevo BIGINT UNSIGNED)
  READS SQL DATA
BEGIN
  IF NOT (p_nuevo <=> p_viejo) THEN
    IF SUBSTRING_INDEX(USER(), '@', 1) = 'gvb_terminal' AND @@in_transaction THEN
      CALL b_sin_xa();
    END IF;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'El id_ren de una linea no cambia despues de escrita';
  END IF;
END$$

CREATE OR REPLACE FUNCTION clase_linea(p_loteria TEXT, p_numero TEXT, p_signo TEXT)
  RETURNS VARCHAR(16) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_invalida VARCHAR(16) DEFAULT '0//tri/';
  DECLARE v_clase VARCHAR(10);
  DECLARE v_cfg VARCHAR(20);
  DECLARE v_mega TINYINT DEFAULT 0;
  DECLARE v_cero TINYINT DEFAULT 0;
  DECLARE v_k CHAR(1);
  DECLARE n VARCHAR(20) DEFAULT UPPER(TRIM(IFNULL(LEFT(p_numero, 20), '')));
  DECLARE s VARCHAR(20) DEFAULT UPPER(TRIM(IFNULL(LEFT(p_signo, 20), '')));
  DECLARE v_pares, i INT;
  DECLARE v_vistos VARCHAR(64) DEFAULT ',';
  DECLARE v_animal VARCHAR(3);
  DECLARE v_hallada TINYINT DEFAULT 1;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_hallada = 0;

  SELECT UPPER(signo_lot), lote_cfg, codigo_lot LIKE 'Meg%'
    INTO v_clase, v_cfg, v_mega
    FROM loterias_banca2 WHERE codigo_lot = p_loteria;
  IF v_hallada = 0 OR v_clase IS NULL OR v_clase = '' THEN
    RETURN v_invalida;
  END IF;
  SET v_k = LEFT(v_clase, 1);

  -- A raffle ticket, on any kind.
  IF LEFT(n, 1) = 'B' AND CHAR_LENGTH(n) > 1 THEN
    RETURN '1/90/tri/';
  END IF;

  IF v_k IN ('N', 'S', 'P') THEN
    IF v_k = 'S' THEN
      IF SUBSTRING(v_cfg, 8, 1) = '1' THEN
        IF s NOT IN ('CA2', 'CA1', 'CAM') THEN RETURN v_invalida; END IF;
      ELSEIF s NOT IN ('ARI', 'TAU', 'GEM', 'CAN', 'LEO', 'VIR', 'LIB', 'ESC', 'SAG', 'CAP', 'ACU', 'PIC') THEN
        RETURN v_invalida;
      END IF;
    END IF;
    RETURN CASE
      WHEN n REGEXP '^[0-9]$'                     THEN '1/3/ter/1'
      WHEN n REGEXP '^[0-9]{2}$'                  THEN '1/2/ter/2'
      WHEN n REGEXP '^[0-9]{3}$'                  THEN '1/1/tri/3'
      WHEN n REGEXP '^[0-9]{4}$' AND v_k = 'P'    THEN '1/8/tri/4'
      WHEN n REGEXP '^A[0-9]{2}$'                 THEN '1/4/ter/2'
      WHEN n REGEXP '^V[0-9]{3}$'                 THEN '1/6/tri/3'
      WHEN n REGEXP '^V[0-9]{4}$' AND v_k = 'P'   THEN '1/7/tri/4'
      ELSE v_invalida END;
  END IF;

  SET v_cero = SUBSTRING(v_cfg, 9, 1) = '1';
  IF v_k = 'F' THEN
    IF CHAR_LENGTH(n) = 2 AND canon(n, v_cero) IS NOT NULL THEN
      RETURN '1/10/ter/2';
    END IF;
    IF CHAR_LENGTH(n) = 4 AND canon(LEFT(n, 2), v_cero) IS NOT NULL AND canon(RIGHT(n, 2), v_cero) IS NOT NULL THEN
      RETURN '1/11/tri/4';
    END IF;
    RETURN v_invalida;
  END IF;

  -- One-animal kinds: pletas, then one animal.
  IF LEFT(n, 1) IN ('T', 'C') THEN
    SET v_pares = (CHAR_LENGTH(n) - 1) DIV 2;
    IF (CHAR_LENGTH(n) - 1) % 2 <> 0 OR v_pares < 2 OR v_pares > 6 THEN
      RETURN v_invalida;
    END IF;
    SET i = 0;
    WHILE i < v_pares DO
      SET v_animal = canon(SUBSTRING(n, 2 + 2 * i, 2), v_cero);
      IF v_animal IS NULL OR LOCATE(CONCAT(',', v_animal, ','), v_vistos) > 0 THEN
        RETURN v_invalida;
      END IF;
      SET v_vistos = CONCAT(v_vistos, v_animal, ','), i = i + 1;
    END WHILE;
    RETURN IF(LEFT(n, 1) = 'T', '1/13/tri/', '1/14/tri/');
  END IF;
  IF CHAR_LENGTH(n) <> 2 OR canon(n, v_cero) IS NULL THEN
    RETURN v_invalida;
  END IF;
  IF v_mega THEN
    RETURN CASE s WHEN 'MEG' THEN '1/15/ter/2' WHEN '' THEN '1/9/ter/2' ELSE v_invalida END;
  END IF;
  IF s = 'MEG' THEN
    RETURN v_invalida;
  END IF;
  IF v_clase = 'EA' AND s NOT IN ('CA2', 'CA1', 'CAM') THEN
    RETURN v_invalida;
  END IF;
  RETURN '1/9/ter/2';
END$$

CREATE OR REPLACE PROCEDURE b_linea_clase(IN p_loteria TEXT, IN p_numero TEXT, IN p_signo TEXT,
                                          OUT p_valida TINYINT, OUT p_tipo SMALLINT,
                                          OUT p_familia CHAR(3), OUT p_cifras TINYINT)
  READS SQL DATA
BEGIN
  DECLARE c VARCHAR(16) DEFAULT clase_linea(p_loteria, p_numero, p_signo);
  SET p_valida = SUBSTRING_INDEX(c, '/', 1),
      p_tipo = NULLIF(SUBSTRING_INDEX(SUBSTRING_INDEX(c, '/', 2), '/', -1), ''),
      p_familia = SUBSTRING_INDEX(SUBSTRING_INDEX(c, '/', 3), '/', -1),
      p_cifras = NULLIF(SUBSTRING_INDEX(c, '/', -1), '');
END$$

CREATE OR REPLACE TRIGGER ren_tickets_clase_alta BEFORE INSERT ON ren_tickets FOR EACH ROW
BEGIN
  -- Each table's key holds an id once per day only: the id comes from the sequence, or is checked.
  IF IFNULL(NEW.id_ren, 0) = 0 THEN
    SET NEW.id_ren = NEXT VALUE FOR ren_tickets_id;
  ELSE
    CALL b_linea_id_dado(NEW.id_ren, 1);
  END IF;
  CALL b_linea_clase(NEW.cod_loteria, NEW.numero, NEW.signo, NEW.valida, NEW.tipo, NEW.familia, NEW.cifras);
END$$

CREATE OR REPLACE TRIGGER ren_tickets_clase_cambio BEFORE UPDATE ON ren_tickets FOR EACH ROW
BEGIN
  IF NOT (NEW.id_ren <=> OLD.id_ren) THEN
    CALL b_linea_id_fijo(OLD.id_ren, NEW.id_ren);
  END IF;
  IF NOT (NEW.cod_loteria <=> OLD.cod_loteria AND BINARY NEW.numero <=> BINARY OLD.numero
          AND BINARY NEW.signo <=> BINARY OLD.signo) THEN
    CALL b_linea_clase(NEW.cod_loteria, NEW.numero, NEW.signo, NEW.valida, NEW.tipo, NEW.familia, NEW.cifras);
  ELSE
    SET NEW.valida = OLD.valida, NEW.tipo = OLD.tipo, NEW.familia = OLD.familia, NEW.cifras = OLD.cifras;
  END IF;
END$$

-- A line the day close moves from ren_tickets keeps its id (one the sequence gave) and the
-- classification it has there: classifying a day's lines again would cost the close most of its time.
-- The close marks its own statements (@b_cierre_mueve, b_cierre_mover); the mark counts for no
-- statement of the terminals' account, which may write this table itself. Any other row is classified
-- here, whatever classification its writer sent, and its id checked.
CREATE OR REPLACE TRIGGER historico_ren_tickets_clase_alta BEFORE INSERT ON historico_ren_tickets FOR EACH ROW
BEGIN
  IF IFNULL(NEW.id_ren, 0) = 0 THEN
    SET NEW.id_ren = NEXT VALUE FOR ren_tickets_id;
  ELSEIF NOT (@b_cierre_mueve <=> 1 AND SUBSTRING_INDEX(USER(), '@', 1) <> 'gvb_terminal') THEN
    CALL b_linea_id_dado(NEW.id_ren, 0);
  END IF;
  IF NOT (@b_cierre_mueve <=> 1 AND NEW.valida IS NOT NULL AND SUBSTRING_INDEX(USER(), '@', 1) <> 'gvb_terminal') THEN
    CALL b_linea_clase(NEW.cod_loteria, NEW.numero, NEW.signo, NEW.valida, NEW.tipo, NEW.familia, NEW.cifras);
  END IF;
END$$

CREATE OR REPLACE TRIGGER historico_ren_tickets_clase_cambio BEFORE UPDATE ON historico_ren_tickets FOR EACH ROW
BEGIN
  IF NOT (NEW.id_ren <=> OLD.id_ren) THEN
    CALL b_linea_id_fijo(OLD.id_ren, NEW.id_ren);
  END IF;
  IF NOT (NEW.cod_loteria <=> OLD.cod_loteria AND BINARY NEW.numero <=> BINARY OLD.numero
          AND BINARY NEW.signo <=> BINARY OLD.signo) THEN
    CALL b_linea_clase(NEW.cod_loteria, NEW.numero, NEW.signo, NEW.valida, NEW.tipo, NEW.familia, NEW.cifras);
  ELSE
    SET NEW.valida = OLD.valida, NEW.tipo = OLD.tipo, NEW.familia = OLD.familia, NEW.cifras = OLD.cifras;
  END IF;
END$$

DELIMITER ;

CREATE OR REPLACE VIEW lineas_invalidas AS
  SELECT 'ren_tickets' AS tabla, id_ren, cod_agencia, nro_ticket, fecha, cod_loteria, numero, signo, monto, anulado
    FROM ren_tickets WHERE valida = 0
  UNION ALL
  SELECT 'historico_ren_tickets', id_ren, cod_agencia, nro_ticket, fecha, cod_loteria, numero, signo, monto, anulado
    FROM historico_ren_tickets WHERE valida = 0;

CREATE OR REPLACE VIEW lineas_desacordes AS
  SELECT x.tabla, x.id_ren, x.cod_loteria, x.numero, x.signo, x.guardada, x.calculada
    FROM (SELECT 'ren_tickets' AS tabla, id_ren, cod_loteria, numero, signo,
                 CONCAT(valida, '/', IFNULL(tipo, ''), '/', familia, '/', IFNULL(cifras, '')) AS guardada,
                 clase_linea(cod_loteria, numero, signo) AS calculada
            FROM ren_tickets
          UNION ALL
          SELECT 'historico_ren_tickets', id_ren, cod_loteria, numero, signo,
                 CONCAT(valida, '/', IFNULL(tipo, ''), '/', familia, '/', IFNULL(cifras, '')),
                 clase_linea(cod_loteria, numero, signo)
            FROM historico_ren_tickets) x
   WHERE BINARY x.guardada <> BINARY x.calculada;
