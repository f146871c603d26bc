-- b_usu_eli(agency, login) deletes an agency user and its password. It takes no operator: the
-- connection's session names him, who needs right 29 and the agency within his bank's sub-tree. One
-- transaction; audited; a refusal (no such user, an agency outside the sub-tree) raises '45000'.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_usu_eli(IN p_agencia TEXT, IN p_usuario TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('b_usu_eli ', IFNULL(p_agencia, ''), ' usuario=', IFNULL(p_usuario, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_hay INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_usu_eli', 29);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_dueno = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p_agencia);
  IF v_dueno IS NOT NULL AND v_banca <> '0001' AND NOT b_subarbol(v_dueno, v_banca) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, CONCAT('La agencia ', p_agencia, ' no pertenece a su red'));
  END IF;
  SELECT COUNT(*) INTO v_hay FROM usuarios_agencia WHERE codigo_age = p_agencia AND usuario_age = p_usuario FOR UPDATE;
  IF v_hay = 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El usuario no existe');
  END IF;
  IF v_dueno IS NULL AND v_banca <> '0001' THEN
    -- A user left behind by a deleted agency belongs to nobody's sub-tree but the head bank's.
    CALL b_rechazo(v_banca, v_usuario, v_texto, CONCAT('La agencia ', p_agencia, ' no pertenece a su red'));
  END IF;
  DELETE FROM usuarios_agencia_claves WHERE codigo_age = p_agencia AND usuario_age = p_usuario;
  DELETE FROM usuarios_agencia WHERE codigo_age = p_agencia AND usuario_age = p_usuario;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
