-- Terminal serials of the agencies (seriales_age) and the combination of two agencies.
--
--   b_age_aut(agency, serial, agency 2, serial 2, operation, origin, user, bank, token) -> 1 when done,
--   0 when refused. Operations:
--     'A' authorises the serial (10 to 20 characters) for the agency. A serial already authorised for
--         another agency is refused; one already authorised for this agency answers 1 and changes
--         nothing. Rights position 27.
--     'E' withdraws the serial from the agency; refused when it is not authorised for it. Position 28.
--     'C' records the combination of agency 1 with serial 1 at the origin (one of b_db's, as the
--         console shows it: db, a blank, rec) with agency 2 and serial 2 of this bank, serial 2
--         authorised for agency 2. Position 27.
--   The agency written to (agency for 'A' and 'E', agency 2 for 'C') must exist and lie in the
--   caller's sub-tree (b_identidad_agencia). A function cannot roll back, so every
--   check runs before the one write. Every call is audited, refusals included.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_age_aut(p_agencia TEXT, p_serial TEXT, p_agencia2 TEXT, p_serial2 TEXT,
                                     p_operacion TEXT, p_origen TEXT, p_usuario TEXT, p_banca TEXT,
                                     p_token TEXT) RETURNS INT
  MODIFIES SQL DATA
BEGIN
  DECLARE v_op TEXT DEFAULT UPPER(LEFT(TRIM(IFNULL(p_operacion, '')), 1));
  DECLARE v_derecho INT DEFAULT IF(UPPER(TRIM(IFNULL(p_operacion, ''))) = 'E', 28, 27);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_age_aut ', IFNULL(p_operacion, ''), ' agencia=', IFNULL(p_agencia, ''),
                                      ' serial=', IFNULL(p_serial, ''), ' agencia2=', IFNULL(p_agencia2, ''),
                                      ' serial2=', IFNULL(p_serial2, ''), ' origen=', IFNULL(p_origen, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_serial TEXT DEFAULT TRIM(IFNULL(p_serial, ''));
  DECLARE v_serial2 TEXT DEFAULT TRIM(IFNULL(p_serial2, ''));
  DECLARE v_duplicado TINYINT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1062 SET v_duplicado = 1;

  IF b_sesion_ok('b_age_aut', v_derecho) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, b_sesion_ok('b_age_aut', v_derecho));
    RETURN 0;
  END IF;

  -- The agency written to, as stored (the argument may differ in case or trailing blanks).
  SET v_agencia = (SELECT codigo_age FROM agencias_banca
                    WHERE codigo_age = IF(v_op = 'C', IFNULL(p_agencia2, ''), IFNULL(p_agencia, '')));
  SET v_err = b_identidad_agencia(p_usuario, p_banca, p_token, v_agencia, v_derecho);
  IF v_err = '' AND (v_op NOT IN ('A', 'E', 'C') OR CHAR_LENGTH(TRIM(IFNULL(p_operacion, ''))) <> 1) THEN
    SET v_err = 'Operacion invalida';
  ELSEIF v_err = '' AND v_agencia IS NULL THEN
    SET v_err = 'La agencia no existe';
  END IF;

  IF v_err = '' AND v_op = 'A' THEN
    IF CHAR_LENGTH(v_serial) NOT BETWEEN 10 AND 20 THEN
      SET v_err = 'El serial debe tener entre 10 y 20 caracteres';
    ELSE
      SET v_dueno = (SELECT cod_agencia FROM seriales_age WHERE codigo = v_serial FOR UPDATE);
      IF v_dueno IS NOT NULL AND v_dueno <> v_agencia THEN
        SET v_err = 'El serial ya esta autorizado para otra agencia';
      ELSEIF v_dueno IS NULL THEN
        INSERT INTO seriales_age (codigo, cod_agencia) VALUES (v_serial, v_agencia);
        IF v_duplicado THEN
          SET v_err = 'El serial ya esta autorizado para otra agencia';
        END IF;
      END IF;
    END IF;
  ELSEIF v_err = '' AND v_op = 'E' THEN
    DELETE FROM seriales_age WHERE codigo = v_serial AND cod_agencia = v_agencia;
    IF ROW_COUNT() = 0 THEN
      SET v_err = 'El serial no esta autorizado para esa agencia';
    END IF;
  ELSEIF v_err = '' AND v_op = 'C' THEN
    IF NOT EXISTS (SELECT 1 FROM b_db WHERE CONCAT(db, ' ', rec) = TRIM(IFNULL(p_origen, ''))) THEN
      SET v_err = 'No tiene permiso para combinar desde ese origen';
    ELSEIF TRIM(IFNULL(p_agencia, '')) = '' OR v_serial = '' THEN
      SET v_err = 'Indique la agencia y el serial de origen';
    ELSEIF CHAR_LENGTH(TRIM(p_agencia)) > 10 OR CHAR_LENGTH(v_serial) > 20 THEN
      SET v_err = 'La agencia o el serial de origen exceden el largo permitido';
    ELSEIF NOT EXISTS (SELECT 1 FROM seriales_age WHERE codigo = v_serial2 AND cod_agencia = v_agencia) THEN
      SET v_err = 'El serial 2 no esta autorizado para la agencia 2';
    ELSE
      INSERT INTO combinaciones_age (origen, agencia1, serial1, agencia2, serial2, usuario, banca, fecha, hora)
      VALUES (LEFT(TRIM(p_origen), 121), TRIM(p_agencia), v_serial, v_agencia,
              (SELECT codigo FROM seriales_age WHERE codigo = v_serial2), LEFT(p_usuario, 30), LEFT(p_banca, 10),
              hoy(), ahora());
    END IF;
  END IF;

  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_usuario, v_texto, v_err);
    RETURN 0;
  END IF;
  CALL b_auditar('', p_banca, p_usuario, v_texto);
  RETURN 1;
END$$

DELIMITER ;
