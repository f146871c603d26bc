-- Pre-selected draw numbers (table premiar).
--
--   b_premiar_tri(fecha, seleccion, sorteo, accion, usuario, banca, token) -> the text shown to the user.
--
--   accion 'A' records the three draws of one selection for `fecha` ('yyyymmdd' or 'yyyy-mm-dd'):
--     seleccion = A$N1$$B$N2$$ZO$N3$SIGNO: A and B lotteries without sign with a three-digit number
--     each, ZO a lottery with sign with a three-digit number and one of the twelve zodiac signs.
--     One row per draw: numero (for ZO the number, a blank and the sign), clave (six digits from the
--     server's random source), estado 'S' (selected), hora_sel now. `sorteo` is not read.
--     Answer: "Sorteos registrados: " and the three draw numbers, or why nothing was recorded.
--   accion 'E' deletes the selection numbered `sorteo` while it is not drawn yet ('P' is set by the
--     result loading, b_premiun, with hora_sor). Answer: "Sorteo Nro: <n> eliminado", or why not.
--
-- Only the head bank's super user, on an authorised installation, may do either. Every call is
-- audited, refusals included; a refusal changes nothing.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_premiar_tri(p_fecha TEXT, p_seleccion TEXT, p_sorteo TEXT, p_accion TEXT,
                                         p_usuario TEXT, p_banca TEXT, p_token TEXT)
  RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('b_premiar_tri ', IFNULL(p_accion, ''), ' fecha=', IFNULL(p_fecha, ''),
                                           ' seleccion=', IFNULL(p_seleccion, ''), ' sorteo=', IFNULL(p_sorteo, '')), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_sel VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT LEFT(IFNULL(p_seleccion, ''), 300);
  DECLARE v_d DATE DEFAULT NULL;
  DECLARE v_p1, v_p2, v_p3 VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_la, v_lb, v_lz VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_na, v_nb, v_nz VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_signo VARCHAR(300) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_id1, v_id2, v_id3 BIGINT UNSIGNED;
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_estado CHAR(1);
  DECLARE v_ahora DATETIME DEFAULT TIMESTAMP(hoy(), ahora());

  IF b_sesion_ok('b_premiar_tri', 99) <> '' THEN
    SET v_err = b_sesion_ok('b_premiar_tri', 99);
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN v_err;
  END IF;
  IF IFNULL(p_banca, '') <> '0001' THEN
    SET v_err = 'Solo la banca principal maneja los sorteos seleccionados';
  ELSE
    SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 0);
  END IF;
  IF v_err = '' AND NOT b_es_super((SELECT nivel_ban FROM usuarios_banca
                                      WHERE codigo_ban = p_banca AND usuario_ban = p_usuario)) THEN
    SET v_err = 'Solo un superusuario maneja los sorteos seleccionados';
  END IF;

  IF v_err = '' AND IFNULL(p_accion, '') = 'A' THEN
    IF p_fecha REGEXP '^[0-9]{8}$' THEN
      SET v_d = STR_TO_DATE(p_fecha, '%Y%m%d');
    ELSEIF p_fecha REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
      SET v_d = STR_TO_DATE(p_fecha, '%Y-%m-%d');
    END IF;
    -- Three parts joined by "$$": "A$N1", "B$N2" and "ZO$N3$SIGNO".
    IF v_d IS NULL THEN
      SET v_err = 'Fecha invalida';
    ELSEIF v_d < hoy() THEN
      SET v_err = 'No puede seleccionar sorteos de fechas pasadas';
    ELSEIF (CHAR_LENGTH(v_sel) - CHAR_LENGTH(REPLACE(v_sel, '$', ''))) <> 8
        OR (CHAR_LENGTH(v_sel) - CHAR_LENGTH(REPLACE(v_sel, '$$', ''))) <> 4 THEN
      SET v_err = 'Seleccion incompleta';
    ELSE
      SET v_p1 = SUBSTRING_INDEX(v_sel, '$$', 1),
          v_p2 = SUBSTRING_INDEX(SUBSTRING_INDEX(v_sel, '$$', 2), '$$', -1),
          v_p3 = SUBSTRING_INDEX(v_sel, '$$', -1);
      SET v_la = TRIM(SUBSTRING_INDEX(v_p1, '$', 1)), v_na = SUBSTRING_INDEX(v_p1, '$', -1),
          v_lb = TRIM(SUBSTRING_INDEX(v_p2, '$', 1)), v_nb = SUBSTRING_INDEX(v_p2, '$', -1),
          v_lz = TRIM(SUBSTRING_INDEX(v_p3, '$', 1)), v_nz = SUBSTRING_INDEX(SUBSTRING_INDEX(v_p3, '$', 2), '$', -1),
          v_signo = SUBSTRING_INDEX(v_p3, '$', -1);
      IF CHAR_LENGTH(v_p1) - CHAR_LENGTH(REPLACE(v_p1, '$', '')) <> 1
         OR CHAR_LENGTH(v_p2) - CHAR_LENGTH(REPLACE(v_p2, '$', '')) <> 1
         OR CHAR_LENGTH(v_p3) - CHAR_LENGTH(REPLACE(v_p3, '$', '')) <> 2 THEN
        SET v_err = 'Seleccion incompleta';
      ELSEIF NOT EXISTS (SELECT 1 FROM loterias_banca2 WHERE codigo_lot = v_la AND signo_lot = 'NO') THEN
        SET v_err = LEFT(CONCAT('A: ', v_la, ' no es una loteria sin signo'), 200);
      ELSEIF NOT EXISTS (SELECT 1 FROM loterias_banca2 WHERE codigo_lot = v_lb AND signo_lot = 'NO') THEN
        SET v_err = LEFT(CONCAT('B: ', v_lb, ' no es una loteria sin signo'), 200);
      ELSEIF NOT EXISTS (SELECT 1 FROM loterias_banca2 WHERE codigo_lot = v_lz AND signo_lot = 'SI') THEN
        SET v_err = LEFT(CONCAT('ZO: ', v_lz, ' no es una loteria con signo'), 200);
      ELSEIF NOT (v_na REGEXP '^[0-9]{3}$' AND v_nb REGEXP '^[0-9]{3}$' AND v_nz REGEXP '^[0-9]{3}$') THEN
        SET v_err = 'Los numeros deben tener tres cifras';
      ELSEIF NOT FIND_IN_SET(v_signo, 'ARI,TAU,GEM,CAN,LEO,VIR,LIB,ESC,SAG,CAP,ACU,PIC') THEN
        SET v_err = 'Signo invalido';
      ELSEIF EXISTS (SELECT 1 FROM premiar WHERE fecha = v_d AND cod_loteria IN (v_la, v_lb, v_lz) AND estado = 'S') THEN
        SET v_err = 'Ya existe un sorteo seleccionado para esa fecha y loteria';
      END IF;
    END IF;
    IF v_err = '' THEN
      -- The codes as the catalogue spells them.
      SELECT codigo_lot INTO v_la FROM loterias_banca2 WHERE codigo_lot = v_la LIMIT 1;
      SELECT codigo_lot INTO v_lb FROM loterias_banca2 WHERE codigo_lot = v_lb LIMIT 1;
      SELECT codigo_lot INTO v_lz FROM loterias_banca2 WHERE codigo_lot = v_lz LIMIT 1;
      INSERT INTO premiar (fecha, cod_loteria, numero, usu_sor, clave, estado, hora_sel)
      VALUES (v_d, v_la, v_na, p_usuario, LPAD(CONV(HEX(RANDOM_BYTES(4)), 16, 10) MOD 1000000, 6, '0'), 'S', v_ahora);
      SET v_id1 = LAST_INSERT_ID();
      INSERT INTO premiar (fecha, cod_loteria, numero, usu_sor, clave, estado, hora_sel)
      VALUES (v_d, v_lb, v_nb, p_usuario, LPAD(CONV(HEX(RANDOM_BYTES(4)), 16, 10) MOD 1000000, 6, '0'), 'S', v_ahora);
      SET v_id2 = LAST_INSERT_ID();
      INSERT INTO premiar (fecha, cod_loteria, numero, usu_sor, clave, estado, hora_sel)
      VALUES (v_d, v_lz, CONCAT(v_nz, ' ', UPPER(v_signo)), p_usuario,
              LPAD(CONV(HEX(RANDOM_BYTES(4)), 16, 10) MOD 1000000, 6, '0'), 'S', v_ahora);
      SET v_id3 = LAST_INSERT_ID();
      CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' registrados=', v_id1, ',', v_id2, ',', v_id3));
      RETURN CONCAT('Sorteos registrados: ', v_id1, ', ', v_id2, ', ', v_id3);
    END IF;
  ELSEIF v_err = '' AND IFNULL(p_accion, '') = 'E' THEN
    IF IFNULL(p_sorteo, '') REGEXP '^[0-9]{1,18}$' THEN
      SET v_id = CAST(p_sorteo AS UNSIGNED);
      SELECT estado INTO v_estado FROM premiar WHERE id_sorteo = v_id FOR UPDATE;
    END IF;
    IF v_estado IS NULL THEN
      SET v_err = LEFT(CONCAT('Sorteo Nro: ', IFNULL(p_sorteo, ''), ' no existe'), 200);
    ELSEIF v_estado = 'P' THEN
      SET v_err = CONCAT('Sorteo Nro: ', v_id, ' ya fue sorteado, no puede eliminarse');
    ELSE
      DELETE FROM premiar WHERE id_sorteo = v_id;
      CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' eliminado'));
      RETURN CONCAT('Sorteo Nro: ', v_id, ' eliminado');
    END IF;
  ELSEIF v_err = '' THEN
    SET v_err = 'Operacion invalida';
  END IF;

  CALL b_rechazo_auditar(IFNULL(p_banca, ''), IFNULL(p_usuario, ''), v_texto, v_err);
  RETURN v_err;
END$$

DELIMITER ;
