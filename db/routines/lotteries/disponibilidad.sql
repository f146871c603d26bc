-- How much more of one number may still be sold today, level by level: the head bank, each sub-bank
-- of an agency's chain, the agency itself and its limit groups. All read only; "today" and "now" are
-- hoy() and ahora(). A lottery's sign s counts only when it is not empty (the caller passes '' for a
-- lottery without sign). Limits by the number's length: one or two characters (an animal too) the
-- terminal limit, three the triple limit, four the four-digit limit.
--
--   lote_tope_ter(L), lote_tope_tri(L)   the bank's terminal / triple limit of L for today's weekday
--                        (tope_terN / tope_triN, Monday 1 .. Sunday 7); 0 for an unknown lottery
--   lote_tope_4cf(L)     the bank's four-digit limit of L (tope_4cf); 0 for an unknown lottery
--   canon(x, zero_slot)  the canonical animal number of an animal text: a leading kind letter dropped
--                        ("A12", "DZ0"), "Z0", "0" and, without the zero-slot flag, "90" give 'Z'; "00"
--                        stays; any other one or two digits give their integer ("05" gives "5"); NULL
--                        for a text that is no animal. Two animals are the same when their canon is.
--   age_tope_dina(code, L, k)   the dynamic-limit factor: k 'R' reads the 'RM' rules (sub-bank levels,
--                        code a sub-bank or '0001'), k 'a' the 'AM' rules (agency level, code an
--                        agency); the rules of the code, of every sub-bank above it (for an agency,
--                        its owner's chain) and of '0001' count once their window has started (ahora()
--                        at or past today's closing hour less minutos). MIN(porcentaje)/100; 1 when
--                        none has started or the lottery does not close today.
--   age_tap_num(code, L, N, k)  the blocked-number factor: k 'R' reads the 'MR' entries (and today's
--                        generated 'GR'), k 'a' the 'MA' entries (and today's 'GA'), of the code, of
--                        every sub-bank above it (for an agency, its owner's chain) and of '0001', on L
--                        itself, on 'TT', or on 'TN' / 'TS' when L is without / with sign, whose number
--                        pattern matches N: 'N'x N is x (the same animal on an animal lottery),
--                        'P'xyz N has the same digits in any order, 'S'x N ends in x, 'H'a'al'b N has
--                        a's length and lies from a to b. MIN(tope)/100; 1 when none matches.
--   suma_t_global(s, N, L)            today's counted sales of N on L (every agency)
--   suma_t_receptor(N, s, L, R)       the same by the agencies of R's sub-tree ('0001' every agency)
--   suma_t_agencia(s, N, L, A)        the same by agency A
--                        A line counts when anulado is 'N'; it is of N when its numero is N, or on an
--                        animal lottery names the same animal; prefixed plays ("A12", "V123", pletas)
--                        are other numbers and never count. s not empty: only lines with that sign.
--   age_disp_num(A, L, N, s)          what agency A may still sell of N on L: the least availability
--                        T x dynamic factor x blocked factor - sold over every level that limits (the
--                        bank, each sub-bank of A's chain, A, each of A's limit groups), never below 0.
--                        A level limits when its limit T is above 0 and, for a sub-bank or the agency,
--                        it does not take its parent's limits ("Topes Padre": encargado_ban option 10,
--                        agency config option 1). A group limits on terminals and triples only, inside
--                        its minutes before closing (0: all day), and gives 0 once its members have
--                        sold the number veces_ter / veces_tri times. No limiting level: cfg_banca
--                        'dispo_sin_tope' (9999999). 0 for an unknown agency, a lottery inactive or
--                        closed for today (est_lot), or an agency whose row of the lottery is 'D'.
--
-- Internal: b_disp_animal(L) 1 for an animal lottery (kind none of N, S, P); b_disp_cero(L) its
-- zero-slot flag (lote_cfg position 9); b_disp_cierre(L) today's closing hour; b_disp_forma(N, L, k) the
-- k-th (1..3) stored form of N that the sums look up (an animal has up to three: "Z0", "0", "90");
-- b_disp_coincide(pattern, N, animal, zero_slot) whether a blocked-number pattern matches N;
-- b_disp_grupo(G, A, L, N, s, column) the availability of limit group G, NULL when it does not limit.
DELIMITER $$

CREATE OR REPLACE FUNCTION lote_tope_ter(p_loteria TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_dia INT DEFAULT WEEKDAY(hoy());
  RETURN IFNULL((SELECT CASE v_dia WHEN 0 THEN tope_ter1 WHEN 1 THEN tope_ter2 WHEN 2 THEN tope_ter3
                                   WHEN 3 THEN tope_ter4 WHEN 4 THEN tope_ter5 WHEN 5 THEN tope_ter6 ELSE tope_ter7 END
                   FROM loterias_banca2 WHERE codigo_lot = p_loteria), 0);
END$$

CREATE OR REPLACE FUNCTION lote_tope_tri(p_loteria TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_dia INT DEFAULT WEEKDAY(hoy());
  RETURN IFNULL((SELECT CASE v_dia WHEN 0 THEN tope_tri1 WHEN 1 THEN tope_tri2 WHEN 2 THEN tope_tri3
                                   WHEN 3 THEN tope_tri4 WHEN 4 THEN tope_tri5 WHEN 5 THEN tope_tri6 ELSE tope_tri7 END
                   FROM loterias_banca2 WHERE codigo_lot = p_loteria), 0);
END$$

CREATE OR REPLACE FUNCTION lote_tope_4cf(p_loteria TEXT) RETURNS DECIMAL(14,4)
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT tope_4cf FROM loterias_banca2 WHERE codigo_lot = p_loteria), 0);
END$$

CREATE OR REPLACE FUNCTION canon(p_numero TEXT, p_cero_propio TINYINT) RETURNS VARCHAR(3) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v VARCHAR(20) DEFAULT UPPER(TRIM(LEFT(p_numero, 20)));
  DECLARE c VARCHAR(3);
  IF p_numero IS NULL THEN
    RETURN NULL;
  END IF;
  -- A kind letter before the animal: "A12", "DZ0", "105" (kind 1, animal 05).
  IF CHAR_LENGTH(v) = 3 AND LEFT(v, 1) REGEXP '^[1-9A-E]$' THEN
    SET v = SUBSTRING(v, 2);
  END IF;
  SET c = b_animal_canon(v, p_cero_propio);
  RETURN IF(c = '0', 'Z', c);
END$$

CREATE OR REPLACE FUNCTION b_disp_animal(p_loteria TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  RETURN IFNULL(sig_lot(p_loteria) NOT IN ('N', 'S', 'P'), 0);
END$$

CREATE OR REPLACE FUNCTION b_disp_cero(p_loteria TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  RETURN lote_config(p_loteria, 9) = '1';
END$$

CREATE OR REPLACE FUNCTION b_disp_cierre(p_loteria TEXT) RETURNS TIME
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  IF lote_dia(p_loteria, v_hoy) = 0 THEN
    RETURN NULL;
  END IF;
  RETURN (SELECT CASE WEEKDAY(v_hoy) WHEN 0 THEN hora_lot1 WHEN 1 THEN hora_lot2 WHEN 2 THEN hora_lot3
                                     WHEN 3 THEN hora_lot4 WHEN 4 THEN hora_lot5 WHEN 5 THEN hora_lot6
                                     ELSE hora_lot7 END
            FROM loterias_banca2 WHERE codigo_lot = p_loteria);
END$$

CREATE OR REPLACE FUNCTION b_disp_forma(p_numero TEXT, p_loteria TEXT, p_k INT) RETURNS VARCHAR(20) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_cero TINYINT;
  DECLARE c VARCHAR(3);
  IF p_numero IS NULL THEN
    RETURN NULL;
  END IF;
  IF NOT b_disp_animal(p_loteria) THEN
    RETURN IF(p_k = 1, LEFT(p_numero, 20), NULL);
  END IF;
  SET v_cero = b_disp_cero(p_loteria);
  SET c = canon(p_numero, v_cero);
  IF c IS NULL THEN
    RETURN IF(p_k = 1, LEFT(p_numero, 20), NULL);
  END IF;
  IF c = 'Z' THEN
    RETURN CASE p_k WHEN 1 THEN 'Z0' WHEN 2 THEN '0' WHEN 3 THEN IF(v_cero, NULL, '90') END;
  END IF;
  IF c = '00' THEN
    RETURN IF(p_k = 1, '00', NULL);
  END IF;
  RETURN CASE p_k WHEN 1 THEN LPAD(c, 2, '0') WHEN 2 THEN IF(CHAR_LENGTH(c) = 1, c, NULL) END;
END$$

CREATE OR REPLACE FUNCTION suma_t_global(p_signo TEXT, p_numero TEXT, p_loteria TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_signo VARCHAR(20) DEFAULT IFNULL(LEFT(p_signo, 20), '');
  DECLARE v_animal TINYINT DEFAULT b_disp_animal(p_loteria);
  DECLARE f1 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 1), LEFT(p_numero, 20));
  DECLARE f2 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 2), NULL);
  DECLARE f3 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 3), NULL);
  RETURN IFNULL((SELECT SUM(monto) FROM ren_tickets
                  WHERE cod_loteria = p_loteria AND numero IN (f1, f2, f3) AND fecha = v_hoy AND anulado = 'N'
                    AND (v_signo = '' OR signo = v_signo)), 0);
END$$

CREATE OR REPLACE FUNCTION suma_t_receptor(p_numero TEXT, p_signo TEXT, p_loteria TEXT, p_receptor TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_signo VARCHAR(20) DEFAULT IFNULL(LEFT(p_signo, 20), '');
  DECLARE v_animal TINYINT DEFAULT b_disp_animal(p_loteria);
  DECLARE f1 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 1), LEFT(p_numero, 20));
  DECLARE f2 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 2), NULL);
  DECLARE f3 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 3), NULL);
  IF p_receptor = '0001' THEN
    RETURN suma_t_global(p_signo, p_numero, p_loteria);
  END IF;
  RETURN IFNULL((SELECT SUM(t.monto) FROM ren_tickets t
                  WHERE t.cod_loteria = p_loteria AND t.numero IN (f1, f2, f3) AND t.fecha = v_hoy AND t.anulado = 'N'
                    AND (v_signo = '' OR t.signo = v_signo)
                    AND t.cod_agencia IN (SELECT a.codigo_age FROM arbol_rec r
                                            JOIN agencias_banca a ON a.codigo_ban = r.codigo
                                           WHERE r.ancestro = p_receptor)), 0);
END$$

CREATE OR REPLACE FUNCTION suma_t_agencia(p_signo TEXT, p_numero TEXT, p_loteria TEXT, p_agencia TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_signo VARCHAR(20) DEFAULT IFNULL(LEFT(p_signo, 20), '');
  DECLARE v_animal TINYINT DEFAULT b_disp_animal(p_loteria);
  DECLARE f1 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 1), LEFT(p_numero, 20));
  DECLARE f2 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 2), NULL);
  DECLARE f3 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 3), NULL);
  RETURN IFNULL((SELECT SUM(monto) FROM ren_tickets
                  WHERE cod_loteria = p_loteria AND numero IN (f1, f2, f3) AND fecha = v_hoy AND anulado = 'N'
                    AND (v_signo = '' OR signo = v_signo) AND cod_agencia = p_agencia), 0);
END$$

CREATE OR REPLACE FUNCTION age_tope_dina(p_codigo TEXT, p_loteria TEXT, p_nivel TEXT) RETURNS DECIMAL(9,4)
  READS SQL DATA
BEGIN
  DECLARE v_cierre TIME DEFAULT b_disp_cierre(p_loteria);
  DECLARE v_ahora TIME DEFAULT ahora();
  DECLARE v_tipo CHAR(2) DEFAULT CASE WHEN p_nivel = 'R' THEN 'RM' WHEN p_nivel = 'A' THEN 'AM' END;
  DECLARE v_base VARCHAR(10) DEFAULT p_codigo;
  DECLARE v DECIMAL(6,2);
  IF v_cierre IS NULL OR v_tipo IS NULL THEN
    RETURN 1;
  END IF;
  IF v_tipo = 'AM' THEN
    SET v_base = IFNULL((SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo), p_codigo);
  END IF;
  SET v = (SELECT MIN(t.porcentaje) FROM b_topes_dinamicos t
            WHERE t.cod_loteria = p_loteria AND t.tipo = v_tipo
              AND (t.cod_banca = '0001' OR t.cod_banca = p_codigo
                   OR t.cod_banca IN (SELECT ancestro FROM arbol_rec WHERE codigo = v_base))
              AND v_ahora >= SUBTIME(v_cierre, SEC_TO_TIME(t.minutos * 60)));
  RETURN IFNULL(v / 100, 1);
END$$

CREATE OR REPLACE FUNCTION b_disp_coincide(p_spec TEXT, p_numero TEXT, p_animal TINYINT, p_cero TINYINT) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_letra CHAR(1) DEFAULT UPPER(LEFT(p_spec, 1));
  DECLARE v_x VARCHAR(20) DEFAULT SUBSTRING(p_spec, 2, 20);
  DECLARE v_n VARCHAR(20) DEFAULT TRIM(LEFT(IFNULL(p_numero, ''), 20));
  DECLARE v_a, v_b VARCHAR(20);
  IF v_n = '' OR p_spec IS NULL THEN
    RETURN 0;
  END IF;
  IF v_letra = 'N' THEN
    IF p_animal AND canon(v_n, p_cero) IS NOT NULL THEN
      RETURN IFNULL(canon(v_n, p_cero) = canon(v_x, p_cero), 0);
    END IF;
    RETURN CHAR_LENGTH(v_n) = CHAR_LENGTH(v_x) AND v_n = v_x;
  END IF;
  IF v_n NOT REGEXP '^[0-9]+$' THEN
    RETURN 0;
  END IF;
  IF v_letra = 'P' THEN
    RETURN CHAR_LENGTH(v_n) = CHAR_LENGTH(v_x) AND IFNULL(b_tapados_numero(CONCAT('P', v_n)) = CONCAT('P', v_x), 0);
  END IF;
  IF v_letra = 'S' THEN
    RETURN v_x <> '' AND CHAR_LENGTH(v_n) >= CHAR_LENGTH(v_x) AND RIGHT(v_n, CHAR_LENGTH(v_x)) = v_x;
  END IF;
  IF v_letra = 'H' AND LOCATE('al', LOWER(v_x)) > 1 THEN
    SET v_a = SUBSTRING_INDEX(LOWER(v_x), 'al', 1), v_b = SUBSTRING_INDEX(LOWER(v_x), 'al', -1);
    RETURN CHAR_LENGTH(v_n) = CHAR_LENGTH(v_a) AND v_b REGEXP '^[0-9]+$'
           AND CAST(v_n AS UNSIGNED) BETWEEN CAST(v_a AS UNSIGNED) AND CAST(v_b AS UNSIGNED);
  END IF;
  RETURN 0;
END$$

CREATE OR REPLACE FUNCTION age_tap_num(p_codigo TEXT, p_loteria TEXT, p_numero TEXT, p_nivel TEXT) RETURNS DECIMAL(9,4)
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_sig CHAR(1) DEFAULT sig_lot(p_loteria);
  DECLARE v_animal TINYINT DEFAULT IFNULL(v_sig NOT IN ('N', 'S', 'P'), 0);
  DECLARE v_cero TINYINT DEFAULT IF(v_animal, b_disp_cero(p_loteria), 0);
  DECLARE v_manual CHAR(2) DEFAULT CASE WHEN p_nivel = 'R' THEN 'MR' WHEN p_nivel = 'A' THEN 'MA' END;
  DECLARE v_gen CHAR(2) DEFAULT CASE WHEN p_nivel = 'R' THEN 'GR' WHEN p_nivel = 'A' THEN 'GA' END;
  DECLARE v_base VARCHAR(10) DEFAULT p_codigo;
  DECLARE v DECIMAL(6,2);
  IF v_manual IS NULL THEN
    RETURN 1;
  END IF;
  IF v_manual = 'MA' THEN
    SET v_base = IFNULL((SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_codigo), p_codigo);
  END IF;
  SET v = (SELECT MIN(t.tope) FROM tapados2 t
            WHERE (t.cod_loteria = p_loteria OR t.cod_loteria = 'TT'
                   OR (t.cod_loteria = 'TN' AND v_sig = 'N') OR (t.cod_loteria = 'TS' AND v_sig = 'S'))
              AND (t.tipo = v_manual OR (t.tipo = v_gen AND t.fecha = v_hoy))
              AND (t.cod_banca = '0001' OR t.cod_banca = p_codigo
                   OR t.cod_banca IN (SELECT ancestro FROM arbol_rec WHERE codigo = v_base))
              AND b_disp_coincide(t.numero, p_numero, v_animal, v_cero) = 1);
  RETURN IFNULL(v / 100, 1);
END$$

CREATE OR REPLACE FUNCTION b_disp_grupo(p_grupo TEXT, p_loteria TEXT, p_numero TEXT, p_signo TEXT, p_columna INT)
  RETURNS DECIMAL(20,4)
  READS SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_signo VARCHAR(20) DEFAULT IFNULL(LEFT(p_signo, 20), '');
  DECLARE v_marca VARCHAR(30) DEFAULT CONCAT('/', LEFT(p_grupo, 20), '/');
  DECLARE v_animal TINYINT DEFAULT b_disp_animal(p_loteria);
  DECLARE f1 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 1), LEFT(p_numero, 20));
  DECLARE f2 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 2), NULL);
  DECLARE f3 VARCHAR(20) DEFAULT IF(v_animal, b_disp_forma(p_numero, p_loteria, 3), NULL);
  DECLARE v_tope DECIMAL(14,2);
  DECLARE v_veces, v_minutos, v_lineas INT;
  DECLARE v_vendido DECIMAL(14,2);
  DECLARE v_cierre TIME;
  IF p_columna NOT IN (1, 2) THEN
    RETURN NULL;
  END IF;
  SELECT IF(p_columna = 1, tope_ter, tope_tri), IF(p_columna = 1, veces_ter, veces_tri), minutos, COUNT(*)
    INTO v_tope, v_veces, v_minutos, v_lineas
    FROM grupo_tope WHERE cod_grupo = p_grupo AND cod_loteria = p_loteria;
  IF v_lineas = 0 THEN
    RETURN NULL;
  END IF;
  IF v_minutos > 0 THEN
    SET v_cierre = b_disp_cierre(p_loteria);
    IF v_cierre IS NULL OR ahora() < SUBTIME(v_cierre, SEC_TO_TIME(v_minutos * 60)) THEN
      RETURN NULL;
    END IF;
  END IF;
  SELECT IFNULL(SUM(t.monto), 0), COUNT(*) INTO v_vendido, v_lineas FROM ren_tickets t
   WHERE t.cod_loteria = p_loteria AND t.numero IN (f1, f2, f3) AND t.fecha = v_hoy AND t.anulado = 'N'
     AND (v_signo = '' OR t.signo = v_signo)
     AND t.cod_agencia IN (SELECT codigo_age FROM agencias_banca WHERE LOCATE(v_marca, grupo) > 0);
  IF v_veces > 0 AND v_lineas >= v_veces THEN
    RETURN 0;
  END IF;
  IF v_tope <= 0 THEN
    RETURN NULL;
  END IF;
  RETURN v_tope - v_vendido;
END$$

CREATE OR REPLACE FUNCTION age_disp_num(p_agencia TEXT, p_loteria TEXT, p_numero TEXT, p_signo TEXT) RETURNS DECIMAL(14,2)
  READS SQL DATA
BEGIN
  DECLARE v_sin_tope DECIMAL(14,2) DEFAULT IFNULL((SELECT CAST(valor AS DECIMAL(14,2)) FROM cfg_banca
                                                     WHERE clave = 'dispo_sin_tope'), 9999999);
  DECLARE v_dueno VARCHAR(10) DEFAULT (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_agencia);
  DECLARE v_config VARCHAR(10) DEFAULT (SELECT config FROM agencias_banca WHERE codigo_age = p_agencia);
  DECLARE v_grupos VARCHAR(500) DEFAULT (SELECT grupo FROM agencias_banca WHERE codigo_age = p_agencia);
  DECLARE v_largo INT DEFAULT CHAR_LENGTH(TRIM(IFNULL(p_numero, '')));
  DECLARE v_columna INT;
  DECLARE v_tope DECIMAL(14,4);
  DECLARE v_nivel, v_menor DECIMAL(20,4);
  IF v_dueno IS NULL
     OR NOT EXISTS (SELECT 1 FROM loterias_banca2 WHERE codigo_lot = p_loteria AND estado_lot = 'A')
     OR est_lot(p_loteria) = 1
     OR EXISTS (SELECT 1 FROM porcentaje_agencia WHERE codigo_age = p_agencia AND codigo_lot = p_loteria
                                                   AND estado_lot = 'D') THEN
    RETURN 0;
  END IF;
  SET v_columna = CASE WHEN v_largo IN (1, 2) THEN 1 WHEN v_largo = 3 THEN 2 WHEN v_largo = 4 THEN 3 ELSE 0 END;
  IF v_columna = 0 THEN
    RETURN v_sin_tope;
  END IF;

  -- The head bank.
  SET v_tope = CASE v_columna WHEN 1 THEN lote_tope_ter(p_loteria) WHEN 2 THEN lote_tope_tri(p_loteria)
                              ELSE lote_tope_4cf(p_loteria) END;
  IF v_tope > 0 THEN
    SET v_menor = v_tope * age_tope_dina('0001', p_loteria, 'R') * age_tap_num('0001', p_loteria, p_numero, 'R')
                  - suma_t_global(p_signo, p_numero, p_loteria);
  END IF;

  -- Every sub-bank of the owner's chain, the owner included, that keeps limits of its own.
  SET v_nivel = (SELECT MIN(x.tope * age_tope_dina(x.codigo, p_loteria, 'R')
                                   * age_tap_num(x.codigo, p_loteria, p_numero, 'R')
                            - suma_t_receptor(p_numero, p_signo, p_loteria, x.codigo))
                   FROM (SELECT r.ancestro AS codigo,
                                CASE v_columna WHEN 1 THEN p.tope_ter WHEN 2 THEN p.tope_tri ELSE p.tope_4cf END AS tope
                           FROM arbol_rec r
                           JOIN datos_banca b ON b.codigo_ban = r.ancestro
                           JOIN porcentaje_receptor p ON p.codigo_age = r.ancestro AND p.codigo_lot = p_loteria
                          WHERE r.codigo = v_dueno AND SUBSTRING(b.encargado_ban, 10, 1) <> '1') x
                  WHERE x.tope > 0);
  IF v_nivel IS NOT NULL THEN
    SET v_menor = LEAST(IFNULL(v_menor, v_nivel), v_nivel);
  END IF;

  -- The agency itself.
  IF LEFT(IFNULL(v_config, ''), 1) <> '1' THEN
    SET v_tope = IFNULL((SELECT CASE v_columna WHEN 1 THEN tope_ter WHEN 2 THEN tope_tri ELSE tope_4cf END
                           FROM porcentaje_agencia WHERE codigo_age = p_agencia AND codigo_lot = p_loteria), 0);
    IF v_tope > 0 THEN
      SET v_nivel = v_tope * age_tope_dina(p_agencia, p_loteria, 'a') * age_tap_num(p_agencia, p_loteria, p_numero, 'a')
                    - suma_t_agencia(p_signo, p_numero, p_loteria, p_agencia);
      SET v_menor = LEAST(IFNULL(v_menor, v_nivel), v_nivel);
    END IF;
  END IF;

  -- The agency's limit groups.
  SET v_nivel = (SELECT MIN(b_disp_grupo(g.cod_grupo, p_loteria, p_numero, p_signo, v_columna))
                   FROM grupo_tope g
                  WHERE g.cod_loteria = p_loteria AND LOCATE(CONCAT('/', g.cod_grupo, '/'), IFNULL(v_grupos, '')) > 0);
  IF v_nivel IS NOT NULL THEN
    SET v_menor = LEAST(IFNULL(v_menor, v_nivel), v_nivel);
  END IF;

  IF v_menor IS NULL THEN
    RETURN v_sin_tope;
  END IF;
  RETURN ROUND(GREATEST(0, v_menor), 2);
END$$

DELIMITER ;
