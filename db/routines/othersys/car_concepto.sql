-- The one writer of cargos_concepto: charge concepts (es_sist 0) and other systems with their import
-- layout (es_sist 1..3). Ids 1 to 7 are the bank's fixed concepts: never changed or deleted here, and
-- never given to a new row.
--
--   car_concepto(id, nombre, duenio, es_sist, disponible, niveles, linea_ini, ruta_def, c2..c10,
--                lc1..lc10, cargo_data, usuario, banca, token)
--
-- Create or modify: the console sends the same call for both, with the id it proposes. An id that
-- exists is a modify only when the name and the owner sent are the stored ones (a modify cannot change
-- them); any other call creates a row under the next free id above 7, so a proposed id that happens to
-- be another owner's row never overwrites it.
-- Delete: the id, the name 'eliminar', an empty owner and kind (every other text empty), with the caller in
-- the last three places; refused while a various charge or an other system's row names the concept.
-- A concept in use keeps its kind as well: a modify may not turn a charge concept that charges name into
-- a system (a closing would then replace those charges with its postings), nor a system into a charge.
-- Every call answers one row: resul and the id written.
DELIMITER $$

CREATE OR REPLACE PROCEDURE car_concepto(
    IN p_id TEXT, IN p_nombre TEXT, IN p_duenio TEXT, IN p_es_sist TEXT, IN p_disponible TEXT,
    IN p_niveles TEXT, IN p_linea TEXT, IN p_ruta TEXT,
    IN p_c2 TEXT, IN p_c3 TEXT, IN p_c4 TEXT, IN p_c5 TEXT, IN p_c6 TEXT, IN p_c7 TEXT, IN p_c8 TEXT,
    IN p_c9 TEXT, IN p_c10 TEXT,
    IN p_lc1 TEXT, IN p_lc2 TEXT, IN p_lc3 TEXT, IN p_lc4 TEXT, IN p_lc5 TEXT, IN p_lc6 TEXT,
    IN p_lc7 TEXT, IN p_lc8 TEXT, IN p_lc9 TEXT, IN p_lc10 TEXT,
    IN p_data LONGTEXT, IN p_usuario TEXT, IN p_banca TEXT, IN p_token TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_borra TINYINT DEFAULT IFNULL(p_nombre, '') = 'eliminar' AND IFNULL(p_duenio, '') = ''
                                  AND IFNULL(p_es_sist, '') = '';
  DECLARE v_nombre TEXT DEFAULT TRIM(IFNULL(p_nombre, ''));
  DECLARE v_duenio TEXT DEFAULT TRIM(IFNULL(p_duenio, ''));
  DECLARE v_id BIGINT UNSIGNED;
  DECLARE v_existe TINYINT DEFAULT 0;
  DECLARE v_nombre_act VARCHAR(100);
  DECLARE v_duenio_act VARCHAR(10);
  DECLARE v_sist_act TINYINT UNSIGNED;
  DECLARE v_usado TINYINT DEFAULT 0;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_resul VARCHAR(60);
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('car_concepto id=', IFNULL(p_id, ''), ' ', IFNULL(p_nombre, ''), ' ',
                                           IFNULL(p_duenio, ''), ' sist=', IFNULL(p_es_sist, ''), ' disp=',
                                           IFNULL(p_disponible, ''), ' niv=', IFNULL(p_niveles, ''), ' linea=',
                                           IFNULL(p_linea, ''), ' ruta=', IFNULL(p_ruta, ''), ' data=',
                                           IFNULL(p_data, '')), 2000);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('car_concepto', 79);
  SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 79);
  IF v_err = '' AND TRIM(IFNULL(p_id, '')) NOT REGEXP '^[0-9]{1,9}$' THEN
    SET v_err = 'El id del cargo no es un numero';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  SET v_id = CAST(TRIM(p_id) AS UNSIGNED);

  START TRANSACTION;
  SELECT 1, nombre, cod_banca, es_sist INTO v_existe, v_nombre_act, v_duenio_act, v_sist_act
    FROM cargos_concepto WHERE id = v_id FOR UPDATE;
  -- In use: a various charge or an other system's row names the concept. Asked only of a delete and of a
  -- change of kind, the two things it forbids.
  IF v_existe AND (v_borra OR IFNULL(p_es_sist, '') <> CAST(v_sist_act AS CHAR)) THEN
    SET v_usado = EXISTS (SELECT 1 FROM cargos_varios WHERE tipo_car = v_id)
                  OR EXISTS (SELECT 1 FROM cargos_varios_rec WHERE tipo_car = v_id)
                  OR EXISTS (SELECT 1 FROM porcentaje_sistemas_age WHERE ide_sistema = v_id)
                  OR EXISTS (SELECT 1 FROM porcentaje_sistemas_rec WHERE ide_sistema = v_id)
                  OR EXISTS (SELECT 1 FROM historico_sistemas_age WHERE id_sistema = v_id)
                  OR EXISTS (SELECT 1 FROM historico_sistemas_rec WHERE id_sistema = v_id)
                  OR EXISTS (SELECT 1 FROM sistemas_sin_codigo WHERE id_sistema = v_id)
                  OR EXISTS (SELECT 1 FROM cierres_sistemas WHERE ide_sistema = v_id);
  END IF;

  IF v_borra THEN
    IF v_id <= 7 THEN
      SET v_err = 'No puede Eliminar este Cargo...';
    ELSEIF NOT v_existe THEN
      SET v_err = 'El cargo no existe';
    ELSEIF p_banca <> '0001' AND NOT b_subarbol(v_duenio_act, p_banca) THEN
      SET v_err = 'El cargo no pertenece a su red';
    ELSEIF v_usado THEN
      SET v_err = 'No se puede eliminar: el cargo esta en uso';
    END IF;
    IF v_err <> '' THEN
      CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    END IF;
    DELETE FROM cargos_concepto WHERE id = v_id;
    SET v_resul = 'Cargo eliminado';
  ELSE
    -- A modify only of the same row; everything else creates.
    IF NOT (v_existe AND v_nombre_act = v_nombre AND v_duenio_act = v_duenio) THEN
      SET v_existe = 0;
    END IF;
    IF v_existe AND v_id <= 7 THEN
      SET v_err = 'No puede modificar este Cargo...';
    ELSEIF v_nombre = '' THEN
      SET v_err = 'Debe indicar el nombre del cargo';
    ELSEIF CHAR_LENGTH(v_nombre) > 100 THEN
      SET v_err = 'El nombre del cargo es demasiado largo';
    ELSEIF NOT b_texto_linea(v_nombre) THEN
      SET v_err = b_texto_mensaje('El nombre del cargo', v_nombre);
    ELSEIF NOT b_texto_linea(p_ruta) THEN
      SET v_err = b_texto_mensaje('La ruta del archivo', p_ruta);
    ELSEIF NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = v_duenio) THEN
      SET v_err = 'El receptor no existe';
    ELSEIF p_banca <> '0001' AND NOT b_subarbol(v_duenio, p_banca) THEN
      SET v_err = LEFT(CONCAT('El codigo ', v_duenio, ' no pertenece a su red'), 200);
    ELSEIF IFNULL(p_es_sist, '') NOT REGEXP '^[0-3]$' THEN
      SET v_err = 'Captura invalida';
    ELSEIF v_existe AND v_usado THEN
      SET v_err = 'No se puede cambiar la captura: el cargo esta en uso';
    ELSEIF IFNULL(p_disponible, '') NOT REGEXP '^[0-1]$' THEN
      SET v_err = 'Disponibilidad invalida';
    ELSEIF IFNULL(p_niveles, '') NOT REGEXP '^[0-2]$' THEN
      SET v_err = 'Nivel de aplicacion invalido';
    ELSEIF CONCAT_WS(',', IFNULL(p_c2, ''), IFNULL(p_c3, ''), IFNULL(p_c4, ''), IFNULL(p_c5, ''), IFNULL(p_c6, ''),
                     IFNULL(p_c7, ''), IFNULL(p_c8, ''), IFNULL(p_c9, ''), IFNULL(p_c10, ''))
           NOT REGEXP '^[0-2](,[0-2]){8}$' THEN
      SET v_err = 'Tipo de campo invalido';
    ELSEIF TRIM(IFNULL(p_linea, '')) NOT REGEXP '^[0-9]{1,9}$' THEN
      SET v_err = 'La linea de inicio debe ser un numero entero';
    ELSEIF CHAR_LENGTH(IFNULL(p_ruta, '')) > 255 THEN
      SET v_err = 'La ruta del archivo es demasiado larga';
    ELSEIF GREATEST(CHAR_LENGTH(IFNULL(p_lc1, '')), CHAR_LENGTH(IFNULL(p_lc2, '')), CHAR_LENGTH(IFNULL(p_lc3, '')),
                    CHAR_LENGTH(IFNULL(p_lc4, '')), CHAR_LENGTH(IFNULL(p_lc5, '')), CHAR_LENGTH(IFNULL(p_lc6, '')),
                    CHAR_LENGTH(IFNULL(p_lc7, '')), CHAR_LENGTH(IFNULL(p_lc8, '')), CHAR_LENGTH(IFNULL(p_lc9, '')),
                    CHAR_LENGTH(IFNULL(p_lc10, ''))) > 60 THEN
      SET v_err = 'Una posicion en archivo es demasiado larga';
    ELSEIF LENGTH(IFNULL(p_data, '')) > 65535 THEN
      -- The layout's column holds 64 KB: a longer one is refused in words, not by the server's limit.
      SET v_err = 'Las opciones del cargo son demasiado largas';
    ELSEIF NOT IFNULL(JSON_VALID(p_data), 0) THEN
      SET v_err = 'Las opciones del cargo no son un JSON valido';
    END IF;
    IF v_err <> '' THEN
      CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    END IF;

    IF v_existe THEN
      UPDATE cargos_concepto
         SET es_sist = p_es_sist, disponible = p_disponible, niveles = p_niveles,
             linea_ini = CAST(TRIM(p_linea) AS UNSIGNED), ruta_def = IFNULL(p_ruta, ''),
             c2 = p_c2, c3 = p_c3, c4 = p_c4, c5 = p_c5, c6 = p_c6, c7 = p_c7, c8 = p_c8, c9 = p_c9, c10 = p_c10,
             lc1 = IFNULL(p_lc1, ''), lc2 = IFNULL(p_lc2, ''), lc3 = IFNULL(p_lc3, ''), lc4 = IFNULL(p_lc4, ''),
             lc5 = IFNULL(p_lc5, ''), lc6 = IFNULL(p_lc6, ''), lc7 = IFNULL(p_lc7, ''), lc8 = IFNULL(p_lc8, ''),
             lc9 = IFNULL(p_lc9, ''), lc10 = IFNULL(p_lc10, ''), cargo_data = p_data
       WHERE id = v_id;
      SET v_resul = 'Cargo modificado';
    ELSE
      SELECT GREATEST(7, IFNULL(MAX(id), 0)) + 1 INTO v_id FROM cargos_concepto FOR UPDATE;
      INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles, linea_ini, ruta_def,
                                   c2, c3, c4, c5, c6, c7, c8, c9, c10,
                                   lc1, lc2, lc3, lc4, lc5, lc6, lc7, lc8, lc9, lc10, cargo_data)
      VALUES (v_id, v_nombre, v_duenio, p_es_sist, p_disponible, p_niveles, CAST(TRIM(p_linea) AS UNSIGNED),
              IFNULL(p_ruta, ''), p_c2, p_c3, p_c4, p_c5, p_c6, p_c7, p_c8, p_c9, p_c10,
              IFNULL(p_lc1, ''), IFNULL(p_lc2, ''), IFNULL(p_lc3, ''), IFNULL(p_lc4, ''), IFNULL(p_lc5, ''),
              IFNULL(p_lc6, ''), IFNULL(p_lc7, ''), IFNULL(p_lc8, ''), IFNULL(p_lc9, ''), IFNULL(p_lc10, ''), p_data);
      SET v_resul = 'Cargo creado';
    END IF;
  END IF;
  CALL b_auditar('', p_banca, p_usuario, CONCAT(v_texto, ' | ', v_resul, ' id=', v_id));
  COMMIT;
  SELECT v_resul AS resul, v_id AS id;
END$$

DELIMITER ;
