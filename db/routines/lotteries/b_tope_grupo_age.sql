-- Members of the limit groups: the same membership as every group, each agency's one groups text
-- (agencias_banca.grupo, a leading "/" and each code followed by "/"; see b_cualgrupo).
--
--   b_tope_grupo_age(group, agencies, operation, user, bank, token) -> baca
--     agencies   agency codes, each followed by "$" ("A1$05$123$")
--     operation  'A' adds "/group/" to each agency's text where it is missing; 'E' takes it out
--     answers    '1' when at least one agency changed, '0' when none did, or a longer text for the
--                operator: why the call was refused. A refused call changes nothing.
--   The caller's identity is checked first (b_identidad, rights position 90). The group must belong to
--   the caller's bank or to a sub-bank below it. Every agency is checked before any is changed: an
--   agency that does not exist, or whose owner is outside the caller's sub-tree, is named in the
--   answer ("Agencia <a> no pertenece a su red") and nothing of the call is changed. The console
--   puts a "0" before a one-character code when it adds; a two-character code starting with "0" that
--   names no agency is therefore read as the one-character code after it.
--   Changes and refusals are audited; a call that changed nothing is not.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_tope_grupo_age(p_grupo TEXT, p_agencias TEXT, p_operacion TEXT,
                                            p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(2000) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(2000) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT '';
  DECLARE v_texto TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT
    CONCAT('b_tope_grupo_age ', IFNULL(p_grupo, ''), ' ', IFNULL(p_agencias, ''), ' ', IFNULL(p_operacion, ''));
  DECLARE v_grupo VARCHAR(20) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_lista TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT IFNULL(p_agencias, '');
  DECLARE v_resueltas TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT '';
  DECLARE v_malas TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT '';
  DECLARE v_uno VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_codigo VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_ban VARCHAR(10);
  DECLARE v_pos INT;
  DECLARE v_cambios INT DEFAULT 0;

  IF b_sesion_ok('b_tope_grupo_age', 90) <> '' THEN
    SET v_err = b_sesion_ok('b_tope_grupo_age', 90);
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN v_err;
  END IF;
  SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 90);
  IF v_err = '' THEN
    SELECT grupo, banca INTO v_grupo, v_dueno FROM grupos_agencias WHERE grupo = RTRIM(IFNULL(p_grupo, ''));
    IF v_grupo IS NULL THEN
      SET v_err = 'El grupo no existe';
    ELSEIF NOT b_subarbol(v_dueno, p_banca) THEN
      SET v_err = 'El grupo no pertenece a su red';
    ELSEIF NOT (p_operacion = 'A' OR p_operacion = 'E') THEN
      SET v_err = 'Operacion invalida';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN v_err;
  END IF;

  -- Every agency first: resolved codes go into v_resueltas ("$a$b$"), refused ones into v_malas.
  WHILE v_lista <> '' DO
    SET v_pos = LOCATE('$', v_lista);
    IF v_pos = 0 THEN
      SET v_uno = v_lista, v_lista = '';
    ELSE
      SET v_uno = LEFT(v_lista, v_pos - 1), v_lista = SUBSTRING(v_lista, v_pos + 1);
    END IF;
    SET v_uno = TRIM(v_uno);
    IF v_uno <> '' THEN
      SET v_codigo = NULL, v_ban = NULL;
      SELECT codigo_age, codigo_ban INTO v_codigo, v_ban FROM agencias_banca WHERE codigo_age = v_uno;
      IF v_codigo IS NULL AND CHAR_LENGTH(v_uno) = 2 AND LEFT(v_uno, 1) = '0' THEN
        SELECT codigo_age, codigo_ban INTO v_codigo, v_ban FROM agencias_banca WHERE codigo_age = SUBSTRING(v_uno, 2);
      END IF;
      IF v_codigo IS NULL OR NOT b_subarbol(v_ban, p_banca) THEN
        SET v_malas = CONCAT(v_malas, IF(v_malas = '', '', '; '), 'Agencia ', v_uno, ' no pertenece a su red');
      ELSEIF p_operacion = 'A' AND (SELECT CHAR_LENGTH(grupo) FROM agencias_banca WHERE codigo_age = v_codigo)
                                   + CHAR_LENGTH(v_grupo) + 2 > 500 THEN
        SET v_malas = CONCAT(v_malas, IF(v_malas = '', '', '; '), 'Agencia ', v_uno, ' no admite mas grupos');
      ELSE
        SET v_resueltas = CONCAT(v_resueltas, '$', v_codigo);
      END IF;
    END IF;
  END WHILE;
  IF v_malas <> '' THEN
    SET v_malas = LEFT(v_malas, 2000);
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_malas);
    RETURN v_malas;
  END IF;

  SET v_lista = IF(v_resueltas = '', '', CONCAT(SUBSTRING(v_resueltas, 2), '$'));
  WHILE v_lista <> '' DO
    SET v_pos = LOCATE('$', v_lista);
    SET v_codigo = LEFT(v_lista, v_pos - 1), v_lista = SUBSTRING(v_lista, v_pos + 1);
    IF p_operacion = 'A' THEN
      -- A text not in the usual form is first given its slashes, then the group goes at its end.
      UPDATE agencias_banca
         SET grupo = CONCAT(IF(grupo = '', '/', CONCAT(IF(LEFT(grupo, 1) = '/', '', '/'), grupo,
                                                       IF(RIGHT(grupo, 1) = '/', '', '/'))), v_grupo, '/')
       WHERE codigo_age = v_codigo AND LOCATE(CONCAT('/', v_grupo, '/'), grupo) = 0;
    ELSE
      UPDATE agencias_banca SET grupo = b_grupo_quita(grupo, v_grupo, '')
       WHERE codigo_age = v_codigo AND LOCATE(CONCAT('/', v_grupo, '/'), grupo) > 0;
    END IF;
    SET v_cambios = v_cambios + ROW_COUNT();
  END WHILE;
  IF v_cambios = 0 THEN
    RETURN '0';
  END IF;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' cambiadas=', v_cambios));
  RETURN '1';
END$$

DELIMITER ;
