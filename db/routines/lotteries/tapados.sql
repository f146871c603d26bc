-- Blocked numbers (tapados2): blocking, and the three ways of unblocking.
--
--   b_tapados(receiver, set, number, percentage, kind): blocks one number pattern for a receiver
--     ('0001' the whole bank) on a set of lotteries: 'TN' / 'TS' (kept as one entry that covers every
--     lottery without / with sign, later ones included) or a list of lottery ids, each followed by ','
--     (one entry per lottery). The number is 'N' + 1..4 digits, 'P' + 1..3 digits (kept sorted
--     ascending), 'S' + 1..2 digits or 'H' + first + 'al' + last (1..3 digits each, both of the same
--     length, first <= last). The percentage is read by the amount rule (importes.sql) with two
--     decimals, from 0 to 99: it becomes the entry's tope. The kind is 'MR' (for the sub-banks) or
--     'MA' (for the agencies) and becomes the entry's tipo. An entry already there is changed in place (tope, fecha).
--   b_tapados_borrar(receiver, lottery, id): ('', '', id) deletes that entry; (receiver, lottery, '0')
--     every entry of that receiver and lottery code; (receiver, 'TT', 0) every entry of the receiver.
--   Rcom02(set, receiver, number, sign): deletes the receiver's entries on a set of lotteries: 'TT'
--     every entry, 'TN' / 'TS' the whole-kind entry and those of the lotteries of that kind, or a list
--     of ids (each followed by ','); number 'T' for every number of those lotteries, else an 'N', 'P'
--     or 'S' pattern as blocked. Entries carry no sign: the sign ('' , 'T' or the first three
--     letters of a zodiac sign) is checked and recorded, and narrows nothing.
--
-- They run for the signed-in console with the right of "Tapados y Topes" (36) and reach the whole bank
-- from the head office and the console's own sub-tree from a sub-bank. A refusal changes nothing and is
-- audited; so is every change. Deleting what is no longer there is refused, so the console records
-- an unblocking only when one happened.
--
-- Internal: b_tapados_numero(number) the pattern in its stored form (letter upper-cased, a
-- permutation's digits sorted), or NULL when it is none of the four forms; b_tapados_alcance(receiver,
-- bank, user, text) refuses a receiver outside the console's reach (a sub-bank reaches its own
-- sub-tree); b_tapados_receptor(...) refuses one that does not exist ('0001' always does) and then
-- checks the reach. The dynamic limits (topes_dinamicos.sql) check their receivers with them too.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_tapados_numero(p_numero TEXT) RETURNS VARCHAR(12) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  DETERMINISTIC
BEGIN
  DECLARE v_letra CHAR(1) DEFAULT UPPER(LEFT(TRIM(IFNULL(p_numero, '')), 1));
  DECLARE v_resto TEXT DEFAULT SUBSTRING(TRIM(IFNULL(p_numero, '')), 2);
  DECLARE v_a, v_b VARCHAR(3);
  DECLARE d1, d2, d3 INT;
  IF v_letra = 'N' AND v_resto REGEXP '^[0-9]{1,4}$' THEN
    RETURN CONCAT('N', v_resto);
  END IF;
  IF v_letra = 'S' AND v_resto REGEXP '^[0-9]{1,2}$' THEN
    RETURN CONCAT('S', v_resto);
  END IF;
  IF v_letra = 'P' AND v_resto REGEXP '^[0-9]{1,3}$' THEN
    IF CHAR_LENGTH(v_resto) = 1 THEN
      RETURN CONCAT('P', v_resto);
    END IF;
    SET d1 = SUBSTRING(v_resto, 1, 1), d2 = SUBSTRING(v_resto, 2, 1);
    IF CHAR_LENGTH(v_resto) = 2 THEN
      RETURN CONCAT('P', LEAST(d1, d2), GREATEST(d1, d2));
    END IF;
    SET d3 = SUBSTRING(v_resto, 3, 1);
    RETURN CONCAT('P', LEAST(d1, d2, d3), d1 + d2 + d3 - LEAST(d1, d2, d3) - GREATEST(d1, d2, d3),
                  GREATEST(d1, d2, d3));
  END IF;
  IF v_letra = 'H' AND v_resto REGEXP '^[0-9]{1,3}al[0-9]{1,3}$' THEN
    SET v_a = SUBSTRING_INDEX(LOWER(v_resto), 'al', 1), v_b = SUBSTRING_INDEX(LOWER(v_resto), 'al', -1);
    IF CHAR_LENGTH(v_a) = CHAR_LENGTH(v_b) AND CAST(v_a AS UNSIGNED) <= CAST(v_b AS UNSIGNED) THEN
      RETURN CONCAT('H', v_a, 'al', v_b);
    END IF;
  END IF;
  RETURN NULL;
END$$

CREATE OR REPLACE PROCEDURE b_tapados_alcance(IN p_receptor TEXT, IN p_banca TEXT, IN p_usuario TEXT,
                                              IN p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  IF p_banca <> '0001' AND NOT b_subarbol(p_receptor, p_banca) THEN
    CALL b_rechazo(p_banca, p_usuario, p_texto, LEFT(CONCAT('El codigo ', p_receptor, ' no pertenece a su red'), 128));
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_tapados_receptor(IN p_receptor TEXT, IN p_banca TEXT, IN p_usuario TEXT,
                                               IN p_texto TEXT)
  MODIFIES SQL DATA
BEGIN
  IF p_receptor <> '0001' AND NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_receptor) THEN
    CALL b_rechazo(p_banca, p_usuario, p_texto, 'El receptor no existe');
  END IF;
  CALL b_tapados_alcance(p_receptor, p_banca, p_usuario, p_texto);
END$$

CREATE OR REPLACE PROCEDURE b_tapados(IN p_receptor TEXT, IN p_conjunto TEXT, IN p_numero TEXT,
                                      IN p_porcentaje TEXT, IN p_tipo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_tapados', IFNULL(p_receptor, ''), IFNULL(p_conjunto, ''),
                                         IFNULL(p_numero, ''), IFNULL(p_porcentaje, ''), IFNULL(p_tipo, ''));
  DECLARE v_numero VARCHAR(12);
  DECLARE v_tope DECIMAL(6,2);
  DECLARE v_resto, v_item TEXT;
  DECLARE v_vistos TEXT DEFAULT ',';
  DECLARE v_codigo VARCHAR(40);
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_tapados', 36);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_receptor = TRIM(IFNULL(p_receptor, '')), p_conjunto = TRIM(IFNULL(p_conjunto, '')),
      p_porcentaje = TRIM(IFNULL(p_porcentaje, '')), p_tipo = UPPER(TRIM(IFNULL(p_tipo, '')));
  START TRANSACTION;
  CALL b_tapados_receptor(p_receptor, v_banca, v_usuario, v_texto);
  IF TRIM(IFNULL(p_numero, '')) = '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Ingrese un Nro!!!!');
  END IF;
  SET v_numero = b_tapados_numero(p_numero);
  IF v_numero IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El numero a tapar no es valido');
  END IF;
  IF p_porcentaje = '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Ingrese un % a Tapar!!!!');
  END IF;
  IF b_importe_mensaje('El % a tapar', p_porcentaje, 3, 2, 0) <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, b_importe_mensaje('El % a tapar', p_porcentaje, 3, 2, 0));
  END IF;
  SET v_tope = b_importe(p_porcentaje);
  IF v_tope > 99 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El % a tapar debe estar entre 0 y 99');
  END IF;
  IF p_tipo NOT IN ('MR', 'MA') THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique si aplica para Receptores o Agencias');
  END IF;

  IF p_conjunto IN ('TN', 'TS') THEN
    INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha)
    VALUES (p_receptor, UPPER(p_conjunto), v_numero, v_tope, p_tipo, hoy())
    ON DUPLICATE KEY UPDATE tope = VALUES(tope), fecha = VALUES(fecha);
    SET v_filas = 1;
  ELSE
    SET v_resto = CONCAT(p_conjunto, ',');
    WHILE v_resto <> '' DO
      SET v_item = SUBSTRING_INDEX(v_resto, ',', 1);
      SET v_resto = SUBSTRING(v_resto, CHAR_LENGTH(v_item) + 2);
      SET v_item = TRIM(v_item);
      IF v_item <> '' AND LOCATE(CONCAT(',', v_item, ','), v_vistos) = 0 THEN
        SET v_vistos = CONCAT(v_vistos, v_item, ',');
        SET v_codigo = (SELECT codigo_lot FROM loterias_banca2 WHERE id = v_item);
        IF v_codigo IS NULL THEN
          CALL b_rechazo(v_banca, v_usuario, v_texto, LEFT(CONCAT('La loteria ', v_item, ' no existe'), 128));
        END IF;
        INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha)
        VALUES (p_receptor, v_codigo, v_numero, v_tope, p_tipo, hoy())
        ON DUPLICATE KEY UPDATE tope = VALUES(tope), fecha = VALUES(fecha);
        SET v_filas = v_filas + 1;
      END IF;
    END WHILE;
  END IF;
  IF v_filas = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' entradas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE b_tapados_borrar(IN p_receptor TEXT, IN p_loteria TEXT, IN p_id TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'b_tapados_borrar', IFNULL(p_receptor, ''), IFNULL(p_loteria, ''),
                                         IFNULL(p_id, ''));
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_tapados_borrar', 36);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_receptor = TRIM(IFNULL(p_receptor, '')), p_loteria = TRIM(IFNULL(p_loteria, '')),
      p_id = TRIM(IFNULL(p_id, ''));
  START TRANSACTION;
  IF p_receptor = '' AND p_loteria = '' THEN
    -- One entry by its id.
    IF NOT (p_id REGEXP '^[0-9]{1,10}$') THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique el numero tapado a destapar');
    END IF;
    SET p_receptor = (SELECT cod_banca FROM tapados2 WHERE id = p_id FOR UPDATE);
    IF p_receptor IS NULL THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'El numero ya no esta tapado');
    END IF;
  ELSEIF p_receptor = '' OR p_loteria = '' OR p_id <> '0' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Indique el receptor y la loteria a destapar');
  END IF;
  CALL b_tapados_alcance(p_receptor, v_banca, v_usuario, v_texto);

  IF p_loteria = '' THEN
    DELETE FROM tapados2 WHERE id = p_id;
  ELSEIF p_loteria = 'TT' THEN
    DELETE FROM tapados2 WHERE cod_banca = p_receptor;
  ELSE
    DELETE FROM tapados2 WHERE cod_banca = p_receptor AND cod_loteria = p_loteria;
  END IF;
  SET v_filas = ROW_COUNT();
  IF v_filas = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'No hay numeros tapados para destapar');
  END IF;
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' entradas=', v_filas));
  COMMIT;
END$$

CREATE OR REPLACE PROCEDURE Rcom02(IN p_conjunto TEXT, IN p_receptor TEXT, IN p_numero TEXT, IN p_signo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT_WS(' ', 'Rcom02', IFNULL(p_conjunto, ''), IFNULL(p_receptor, ''),
                                         IFNULL(p_numero, ''), IFNULL(p_signo, ''));
  DECLARE v_numero VARCHAR(12);
  DECLARE v_resto, v_item TEXT;
  DECLARE v_vistos TEXT DEFAULT ',';
  DECLARE v_codigo VARCHAR(40);
  DECLARE v_listadas INT DEFAULT 0;
  DECLARE v_filas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('Rcom02', 36);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  SET p_conjunto = TRIM(IFNULL(p_conjunto, '')), p_receptor = TRIM(IFNULL(p_receptor, '')),
      p_numero = TRIM(IFNULL(p_numero, '')), p_signo = TRIM(IFNULL(p_signo, ''));
  START TRANSACTION;
  CALL b_tapados_receptor(p_receptor, v_banca, v_usuario, v_texto);
  IF p_numero = 'T' THEN
    SET v_numero = NULL;
  ELSE
    SET v_numero = b_tapados_numero(p_numero);
    IF v_numero IS NULL OR LEFT(v_numero, 1) = 'H' THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Ingrese un Nro!!!!');
    END IF;
  END IF;
  IF p_signo NOT IN ('', 'T', 'ARI', 'TAU', 'GEM', 'CAN', 'LEO', 'VIR', 'LIB', 'ESC', 'SAG', 'CAP', 'ACU', 'PIC') THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El signo no es valido');
  END IF;

  IF p_conjunto = 'TT' THEN
    DELETE FROM tapados2 WHERE cod_banca = p_receptor AND (v_numero IS NULL OR numero = v_numero);
    SET v_filas = ROW_COUNT(), v_listadas = 1;
  ELSEIF p_conjunto IN ('TN', 'TS') THEN
    DELETE FROM tapados2
     WHERE cod_banca = p_receptor AND (v_numero IS NULL OR numero = v_numero)
       AND (cod_loteria = p_conjunto
            OR cod_loteria IN (SELECT codigo_lot FROM loterias_banca2
                                WHERE LEFT(signo_lot, 1) = IF(p_conjunto = 'TN', 'N', 'S')));
    SET v_filas = ROW_COUNT(), v_listadas = 1;
  ELSE
    SET v_resto = CONCAT(p_conjunto, ',');
    WHILE v_resto <> '' DO
      SET v_item = SUBSTRING_INDEX(v_resto, ',', 1);
      SET v_resto = SUBSTRING(v_resto, CHAR_LENGTH(v_item) + 2);
      SET v_item = TRIM(v_item);
      IF v_item <> '' AND LOCATE(CONCAT(',', v_item, ','), v_vistos) = 0 THEN
        SET v_vistos = CONCAT(v_vistos, v_item, ','), v_listadas = v_listadas + 1;
        SET v_codigo = (SELECT codigo_lot FROM loterias_banca2 WHERE id = v_item);
        IF v_codigo IS NULL THEN
          CALL b_rechazo(v_banca, v_usuario, v_texto, LEFT(CONCAT('La loteria ', v_item, ' no existe'), 128));
        END IF;
        DELETE FROM tapados2
         WHERE cod_banca = p_receptor AND cod_loteria = v_codigo AND (v_numero IS NULL OR numero = v_numero);
        SET v_filas = v_filas + ROW_COUNT();
      END IF;
    END WHILE;
  END IF;
  IF v_listadas = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe seleccionar al menos una Lotería');
  END IF;
  IF v_filas = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'No hay numeros tapados para destapar');
  END IF;
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' entradas=', v_filas));
  COMMIT;
END$$

DELIMITER ;
