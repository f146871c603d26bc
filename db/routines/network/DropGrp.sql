-- DropGrp(group, replacement): deletes a group and takes it out of the groups text of every agency
-- that names it: the replacement takes its place, unless the agency already belongs to it or the
-- replacement is empty (then the group is only removed; see b_grupo_quita). Both groups must belong to
-- the session's bank or to a sub-bank below it; the replacement must exist and differ from the group.
-- The group, its limits and its agencies change in one transaction; audited; a refusal changes nothing and raises
-- SQLSTATE '45000' with the text for the user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE DropGrp(IN p_grupo TEXT, IN p_reemplazo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT('DropGrp ', IFNULL(p_grupo, ''), ' reemplazo=', IFNULL(p_reemplazo, ''));
  DECLARE v_grupo, v_reemplazo VARCHAR(20) DEFAULT NULL;
  DECLARE v_dueno, v_dueno_r VARCHAR(10);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('DropGrp', 34);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_grupo = (SELECT grupo FROM grupos_agencias WHERE grupo = RTRIM(IFNULL(p_grupo, '')) FOR UPDATE);
  SET v_dueno = (SELECT banca FROM grupos_agencias WHERE grupo = v_grupo);
  IF RTRIM(IFNULL(p_reemplazo, '')) <> '' THEN
    SET v_reemplazo = (SELECT grupo FROM grupos_agencias WHERE grupo = RTRIM(p_reemplazo) FOR UPDATE);
    SET v_dueno_r = (SELECT banca FROM grupos_agencias WHERE grupo = v_reemplazo);
  END IF;
  IF v_grupo IS NULL THEN
    SET v_err = 'El grupo no existe';
  ELSEIF NOT b_subarbol(v_dueno, v_banca) THEN
    SET v_err = 'El grupo no pertenece a su red';
  ELSEIF RTRIM(IFNULL(p_reemplazo, '')) <> '' AND v_reemplazo IS NULL THEN
    SET v_err = 'El grupo de reemplazo no existe';
  ELSEIF v_reemplazo IS NOT NULL AND NOT b_subarbol(v_dueno_r, v_banca) THEN
    SET v_err = 'El grupo de reemplazo no pertenece a su red';
  ELSEIF v_reemplazo = v_grupo THEN
    SET v_err = 'El grupo de reemplazo debe ser otro grupo';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;

  UPDATE agencias_banca SET grupo = b_grupo_quita(grupo, v_grupo, IFNULL(v_reemplazo, ''))
   WHERE LOCATE(CONCAT('/', v_grupo, '/'), grupo) > 0;
  DELETE FROM grupos_agencias WHERE grupo = v_grupo;
  -- Its limits and maxima go with it, so a later group of the same code does not inherit them.
  DELETE FROM grupo_tope WHERE cod_grupo = v_grupo;
  DELETE FROM maximo_grupo WHERE codigo_Age = v_grupo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
