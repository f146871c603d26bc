-- EditGrp(document): changes the description and the collection flag of a group. The document is the
-- group editor's {"grupo","descripcion","cobranza","ban","usu","tok"}; the caller's identity (usu,
-- ban, tok) is checked first, and the group must belong to that bank or to a sub-bank below it. The
-- code itself never changes; the description is one line of text (no control character); grupo_data
-- keeps its other keys, "cobranza" becomes "1" or "0". One
-- transaction; audited; a refusal changes nothing and raises SQLSTATE '45000' with the text for the user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE EditGrp(IN p_doc LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_grupo, v_desc, v_cobra, v_banca, v_usuario, v_token TEXT DEFAULT '';
  DECLARE v_texto TEXT DEFAULT 'EditGrp';
  DECLARE v_dueno VARCHAR(10);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('EditGrp', 34);
  START TRANSACTION;
  IF p_doc IS NULL OR NOT JSON_VALID(p_doc) OR JSON_TYPE(p_doc) <> 'OBJECT' THEN
    SET v_err = 'Los datos del grupo no son validos';
  ELSE
    SET v_grupo = TRIM(IFNULL(JSON_VALUE(p_doc, '$.grupo'), '')),
        v_desc = TRIM(IFNULL(JSON_VALUE(p_doc, '$.descripcion'), '')),
        v_cobra = IF(JSON_VALUE(p_doc, '$.cobranza') = '1', '1', '0'),
        v_banca = IFNULL(JSON_VALUE(p_doc, '$.ban'), ''),
        v_usuario = IFNULL(JSON_VALUE(p_doc, '$.usu'), ''),
        v_token = IFNULL(JSON_VALUE(p_doc, '$.tok'), '');
    SET v_texto = CONCAT('EditGrp ', v_grupo, ' banca=', v_banca, ' descripcion=', v_desc, ' cobranza=', v_cobra);
    SET v_err = b_identidad(v_usuario, v_banca, v_token, '', 34);
  END IF;
  IF v_err = '' THEN
    SET v_dueno = (SELECT banca FROM grupos_agencias WHERE grupo = v_grupo FOR UPDATE);
    IF v_dueno IS NULL THEN
      SET v_err = 'El grupo no existe';
    ELSEIF NOT b_subarbol(v_dueno, v_banca) THEN
      SET v_err = 'El grupo no pertenece a su red';
    ELSEIF CHAR_LENGTH(v_desc) > 100 THEN
      SET v_err = 'La descripcion admite hasta 100 caracteres';
    ELSEIF NOT b_texto_linea(v_desc) THEN
      SET v_err = 'La descripcion no admite caracteres de control';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;

  UPDATE grupos_agencias
     SET descripcion = v_desc,
         grupo_data = JSON_SET(CASE WHEN grupo_data IS NULL OR NOT JSON_VALID(grupo_data) THEN '{}'
                                    WHEN JSON_TYPE(grupo_data) <> 'OBJECT' THEN '{}'
                                    ELSE grupo_data END, '$.cobranza', v_cobra)
   WHERE grupo = v_grupo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
