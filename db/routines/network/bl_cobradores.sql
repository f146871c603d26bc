-- bl_cobradores(document): the one writer of the collectors (cobrador_banca), of their passwords and
-- sign-in block (cobrador_claves) and of their devices (cobrador_dispositivos). The document is
-- {"usu","ban","tok","orden", ...} and the order says what happens:
--   agregar        creates collector "cobradorusu" for the bank "ban" with "nombre", "apellido",
--                  "direccion", "telefono", "estado" ('A'/'D') and "moneda" (the last two kept in
--                  cobrador_data) and the password "clave" (required)
--   modificar      changes those fields; an empty "clave" keeps the stored password; "estado" and
--                  "moneda" are set in cobrador_data, its other keys kept
--   eliminar       deletes the collector with its password, devices and routes; refused while an
--                  agency names it as its collector
--   desbloquear    clears the collector's sign-in block and its count of failed attempts
--   agregadisp     authorises device "dispoid" for the collector
--   eliminadisp    removes that device
--   eliminattdisp  removes every device of the collector
-- Every order answers one row with `m`, the text for the user. Every order acts only on a collector
-- of the sub-tree of "ban" (the bank itself included) and refuses any other. The caller is checked
-- with b_identidad; the four orders of the list's pop-up menu carry the fixed text "Token" in "tok",
-- so for them the installation checked is the one this connection's session signed in from.
-- One transaction; the call is audited without the password; a refusal raises SQLSTATE '45000'.
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_cobradores(IN p_json LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_usu, v_ban, v_tok, v_orden, v_dispo, v_cob, v_clave, v_nombre, v_apellido, v_dir, v_tel, v_estado, v_moneda TEXT DEFAULT '';
  DECLARE v_texto TEXT DEFAULT 'bl_cobradores';
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_m VARCHAR(200) DEFAULT '';
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_n INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('bl_cobradores', 35);
  IF p_json IS NULL OR NOT JSON_VALID(p_json) THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'Los datos del cobrador no son validos');
  END IF;
  IF JSON_TYPE(p_json) <> 'OBJECT' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, 'Los datos del cobrador no son validos');
  END IF;
  SET v_usu = IFNULL(JSON_VALUE(p_json, '$.usu'), ''),
      v_ban = IFNULL(JSON_VALUE(p_json, '$.ban'), ''),
      v_tok = IFNULL(JSON_VALUE(p_json, '$.tok'), ''),
      v_orden = IFNULL(JSON_VALUE(p_json, '$.orden'), ''),
      v_dispo = TRIM(IFNULL(JSON_VALUE(p_json, '$.dispoid'), '')),
      v_cob = TRIM(IFNULL(JSON_VALUE(p_json, '$.cobradorusu'), '')),
      v_clave = IFNULL(JSON_VALUE(p_json, '$.clave'), ''),
      v_nombre = TRIM(IFNULL(JSON_VALUE(p_json, '$.nombre'), '')),
      v_apellido = TRIM(IFNULL(JSON_VALUE(p_json, '$.apellido'), '')),
      v_dir = TRIM(IFNULL(JSON_VALUE(p_json, '$.direccion'), '')),
      v_tel = TRIM(IFNULL(JSON_VALUE(p_json, '$.telefono'), '')),
      v_estado = TRIM(IFNULL(JSON_VALUE(p_json, '$.estado'), '')),
      v_moneda = TRIM(IFNULL(JSON_VALUE(p_json, '$.moneda'), ''));
  SET v_texto = CONCAT('bl_cobradores ', v_orden, ' ', v_cob,
                       IF(v_orden IN ('agregar', 'modificar'),
                          CONCAT(' nombre=', v_nombre, ' apellido=', v_apellido, ' direccion=', v_dir,
                                 ' telefono=', v_tel, ' estado=', v_estado, ' moneda=', v_moneda,
                                 IF(CHAR_LENGTH(v_clave) > 0, ' (clave nueva)', '')), ''),
                       IF(v_orden IN ('agregadisp', 'eliminadisp'), CONCAT(' dispositivo=', v_dispo), ''));
  IF v_orden IN ('desbloquear', 'agregadisp', 'eliminadisp', 'eliminattdisp') THEN
    SET v_tok = IFNULL((SELECT token FROM b_sesiones WHERE id = b_sesion_id()), '');
  END IF;

  START TRANSACTION;
  SET v_err = b_identidad(v_usu, v_ban, v_tok, '', 35);
  IF v_err = '' AND v_orden NOT IN ('agregar', 'modificar', 'eliminar', 'desbloquear', 'agregadisp',
                                    'eliminadisp', 'eliminattdisp') THEN
    SET v_err = 'Orden no reconocida';
  END IF;
  IF v_err = '' THEN
    SELECT COUNT(*), MAX(codigo_ban) INTO v_n, v_dueno FROM cobrador_banca WHERE codigo_cob = v_cob FOR UPDATE;
    IF v_cob = '' THEN
      SET v_err = 'Debe indicar el codigo del cobrador';
    ELSEIF v_orden = 'agregar' THEN
      IF CHAR_LENGTH(v_cob) > 10 THEN
        SET v_err = 'El codigo del cobrador admite hasta 10 caracteres';
      ELSEIF v_n > 0 THEN
        SET v_err = 'El codigo de cobrador ya existe';
      ELSEIF CHAR_LENGTH(v_clave) = 0 THEN
        SET v_err = 'Debe indicar la clave del cobrador';
      END IF;
    ELSEIF v_n = 0 THEN
      SET v_err = 'El cobrador no existe';
    ELSEIF NOT b_subarbol(v_dueno, v_ban) THEN
      SET v_err = 'El cobrador no pertenece a su red';
    END IF;
  END IF;
  IF v_err = '' AND v_orden IN ('agregar', 'modificar') THEN
    IF v_nombre = '' THEN
      SET v_err = 'Debe indicar el nombre del cobrador';
    ELSEIF v_estado NOT IN ('A', 'D') THEN
      SET v_err = 'El estado del cobrador debe ser Activo o Desactivo';
    ELSEIF CHAR_LENGTH(v_nombre) > 100 OR CHAR_LENGTH(v_apellido) > 100 THEN
      SET v_err = 'Nombres y apellidos admiten hasta 100 caracteres';
    ELSEIF NOT (b_texto_linea(v_nombre) AND b_texto_linea(v_apellido)) THEN
      SET v_err = 'Nombres y apellidos no admiten caracteres de control';
    ELSEIF CHAR_LENGTH(v_dir) > 500 THEN
      SET v_err = 'La direccion admite hasta 500 caracteres';
    ELSEIF NOT b_texto_lineas(v_dir) THEN
      SET v_err = 'La direccion no admite caracteres de control ni invisibles';
    ELSEIF CHAR_LENGTH(v_tel) > 50 THEN
      SET v_err = 'El telefono admite hasta 50 caracteres';
    ELSEIF CHAR_LENGTH(v_clave) > 100 THEN
      SET v_err = 'La clave admite hasta 100 caracteres';
    END IF;
  END IF;
  IF v_err = '' AND v_orden = 'eliminar' AND EXISTS (SELECT 1 FROM agencias_banca WHERE cobrador_age = v_cob) THEN
    SET v_err = 'El cobrador tiene agencias asignadas';
  END IF;
  IF v_err = '' AND v_orden IN ('agregadisp', 'eliminadisp') THEN
    IF v_dispo = '' THEN
      SET v_err = 'Debe indicar el codigo del dispositivo';
    ELSEIF CHAR_LENGTH(v_dispo) > 20 THEN
      SET v_err = 'El codigo del dispositivo admite hasta 20 caracteres';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;

  CASE v_orden
    WHEN 'agregar' THEN
      INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, apellidos_cob, direccion_cob, telefono_cob,
                                  cobrador_data)
      VALUES (v_cob, v_ban, v_nombre, v_apellido, v_dir, v_tel, JSON_OBJECT('estado', v_estado, 'moneda', v_moneda));
      INSERT INTO cobrador_claves (codigo_cob, clave, bloqueado, fallidos) VALUES (v_cob, b_clave_hash(v_clave), 'N', 0)
      ON DUPLICATE KEY UPDATE clave = VALUES(clave), bloqueado = 'N', fallidos = 0;
      SET v_m = 'Cobrador agregado';
    WHEN 'modificar' THEN
      UPDATE cobrador_banca
         SET nombres_cob = v_nombre, apellidos_cob = v_apellido, direccion_cob = v_dir, telefono_cob = v_tel,
             cobrador_data = JSON_SET(CASE WHEN JSON_VALID(cobrador_data) THEN
                                        CASE WHEN JSON_TYPE(cobrador_data) = 'OBJECT' THEN cobrador_data ELSE '{}' END
                                      ELSE '{}' END,
                                      '$.estado', v_estado, '$.moneda', v_moneda)
       WHERE codigo_cob = v_cob;
      IF CHAR_LENGTH(v_clave) > 0 THEN
        INSERT INTO cobrador_claves (codigo_cob, clave) VALUES (v_cob, b_clave_hash(v_clave))
        ON DUPLICATE KEY UPDATE clave = VALUES(clave);
      END IF;
      SET v_m = 'Cobrador modificado';
    WHEN 'eliminar' THEN
      DELETE FROM cobrador_dispositivos WHERE codigo_cob = v_cob;
      DELETE FROM cobrador_claves WHERE codigo_cob = v_cob;
      DELETE FROM ruta_cobrador WHERE codigo_cob = v_cob;
      DELETE FROM cobrador_banca WHERE codigo_cob = v_cob;
      SET v_m = 'Cobrador eliminado';
    WHEN 'desbloquear' THEN
      UPDATE cobrador_claves SET bloqueado = 'N', fallidos = 0 WHERE codigo_cob = v_cob;
      SET v_m = 'Cobrador desbloqueado';
    WHEN 'agregadisp' THEN
      IF EXISTS (SELECT 1 FROM cobrador_dispositivos WHERE codigo_cob = v_cob AND dispoid = v_dispo) THEN
        SET v_m = 'El dispositivo ya estaba autorizado para este cobrador';
      ELSE
        INSERT INTO cobrador_dispositivos (codigo_cob, dispoid, alta, usuario)
        VALUES (v_cob, v_dispo, TIMESTAMP(hoy(), ahora()), v_usu);
        SET v_m = 'Dispositivo autorizado';
      END IF;
    WHEN 'eliminadisp' THEN
      DELETE FROM cobrador_dispositivos WHERE codigo_cob = v_cob AND dispoid = v_dispo;
      SET v_m = IF(ROW_COUNT() > 0, 'Dispositivo eliminado', 'El dispositivo no esta autorizado para este cobrador');
    WHEN 'eliminattdisp' THEN
      DELETE FROM cobrador_dispositivos WHERE codigo_cob = v_cob;
      SET v_m = CONCAT('Dispositivos eliminados: ', ROW_COUNT());
  END CASE;
  CALL b_auditar('', v_ban, v_usu, CONCAT(v_texto, ' -> ', v_m));
  COMMIT;
  SELECT v_m AS m;
END$$

DELIMITER ;
