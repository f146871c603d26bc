-- Maintenance of the agencies' small sales devices (seriales_maq), from the head office's list.
--
--   b_maq_mod(id, agency, status) moves device `id` to the agency and sets its status: 'A' activated,
--       'D' deactivated, 'P' test, 'T' tampered (given in either case). Refused, changing nothing, for
--       a device that does not exist, an agency that does not exist, or another status.
--   b_maq_bor(id) removes device `id` from the registry.
-- Both run under the session of a user holding rights position 38; a session of a sub-bank reaches only
-- devices of agencies in its sub-tree, before and after the move. One transaction each, audited,
-- refusals included.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_maq_mod(IN p_id TEXT, IN p_agencia TEXT, IN p_estado TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('b_maq_mod id=', IFNULL(p_id, ''), ' agencia=', IFNULL(p_agencia, ''),
                                      ' estado=', IFNULL(p_estado, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_actual VARCHAR(10);
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_estado TEXT DEFAULT UPPER(TRIM(IFNULL(p_estado, '')));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_maq_mod', 38);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  IF IFNULL(p_id, '') REGEXP '^[0-9]{1,10}$' THEN
    SET v_actual = (SELECT cod_agencia FROM seriales_maq WHERE id = CAST(p_id AS UNSIGNED) FOR UPDATE);
  END IF;
  SET v_agencia = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = IFNULL(p_agencia, ''));
  IF v_actual IS NULL THEN
    SET v_err = 'La maquinita no existe';
  ELSEIF v_agencia IS NULL THEN
    SET v_err = 'La agencia no existe';
  ELSEIF CHAR_LENGTH(v_estado) <> 1 OR ASCII(v_estado) NOT IN (65, 68, 80, 84) THEN   -- A D P T
    SET v_err = 'Estado invalido: A, D, P o T';
  ELSEIF v_banca <> '0001' AND NOT (b_subarbol(cualbanca(v_agencia), v_banca)
                                    AND b_subarbol(cualbanca(v_actual), v_banca)) THEN
    SET v_err = 'La agencia no pertenece a su red';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  UPDATE seriales_maq SET cod_agencia = v_agencia, estado = v_estado WHERE id = CAST(p_id AS UNSIGNED);
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
