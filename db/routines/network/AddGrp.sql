-- AddGrp(document) -> '1' when the group was created, otherwise the text for the user (nothing changed).
-- The document is the group editor's {"grupo","descripcion","cobranza","ban","usu","tok"}. The caller's
-- identity (usu, ban, tok) is checked first, so its refusal is the answer before anything else; the
-- group is then created for the bank in "ban", which the identity check ties to this connection's
-- session. grupo_data keeps "cobranza" as "1" (collected) or "0". A code names one group across every
-- bank and goes between slashes in the agencies' groups text, so it is refused when empty, taken,
-- holding a "/" or too long; code and description are one line of text each (no control character).
-- Every call is audited, refusals included.
DELIMITER $$

CREATE OR REPLACE FUNCTION AddGrp(p_doc LONGTEXT) RETURNS VARCHAR(200) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_grupo, v_desc, v_cobra, v_banca, v_usuario, v_token TEXT DEFAULT '';
  DECLARE v_texto TEXT DEFAULT 'AddGrp';
  DECLARE v_repetido TINYINT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1062 SET v_repetido = 1;
  IF b_sesion_ok('AddGrp', 34) <> '' THEN
    SET v_err = b_sesion_ok('AddGrp', 34);
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN v_err;
  END IF;
  IF p_doc IS NULL OR NOT JSON_VALID(p_doc) OR JSON_TYPE(p_doc) <> 'OBJECT' THEN
    SET v_err = 'Los datos del grupo no son validos';
  ELSE
    SET v_grupo = TRIM(IFNULL(JSON_VALUE(p_doc, '$.grupo'), '')),
        v_desc = TRIM(IFNULL(JSON_VALUE(p_doc, '$.descripcion'), '')),
        v_cobra = IF(JSON_VALUE(p_doc, '$.cobranza') = '1', '1', '0'),
        v_banca = IFNULL(JSON_VALUE(p_doc, '$.ban'), ''),
        v_usuario = IFNULL(JSON_VALUE(p_doc, '$.usu'), ''),
        v_token = IFNULL(JSON_VALUE(p_doc, '$.tok'), '');
    SET v_texto = CONCAT('AddGrp ', v_grupo, ' banca=', v_banca, ' descripcion=', v_desc, ' cobranza=', v_cobra);
    SET v_err = b_identidad(v_usuario, v_banca, v_token, '', 34);
  END IF;
  IF v_err = '' THEN
    IF v_grupo = '' THEN
      SET v_err = 'Debe indicar el codigo del grupo';
    ELSEIF LOCATE('/', v_grupo) > 0 THEN
      SET v_err = 'El codigo del grupo no puede llevar "/"';
    ELSEIF CHAR_LENGTH(v_grupo) > 20 THEN
      SET v_err = 'El codigo del grupo admite hasta 20 caracteres';
    ELSEIF CHAR_LENGTH(v_desc) > 100 THEN
      SET v_err = 'La descripcion admite hasta 100 caracteres';
    ELSEIF NOT (b_texto_linea(v_grupo) AND b_texto_linea(v_desc)) THEN
      SET v_err = 'El codigo y la descripcion no admiten caracteres de control';
    ELSEIF EXISTS (SELECT 1 FROM grupos_agencias WHERE grupo = v_grupo) THEN
      SET v_err = 'El codigo de grupo ya existe';
    END IF;
  END IF;
  IF v_err = '' THEN
    INSERT INTO grupos_agencias (grupo, descripcion, banca, grupo_data)
    VALUES (v_grupo, v_desc, v_banca, JSON_OBJECT('cobranza', v_cobra));
    IF v_repetido = 1 THEN
      SET v_err = 'El codigo de grupo ya existe';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
    RETURN v_err;
  END IF;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  RETURN '1';
END$$

DELIMITER ;
