-- b_age_zon(zone, state): sets every agency of a zone to 'A' or 'D'. Zones are shared by every bank,
-- so only the head bank switches a whole zone; a sub-bank switches its own agencies one by one
-- (b_age_cam_est). Refused, changing nothing: a sub-bank console, an unknown zone, another state.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_age_zon(IN p_zona TEXT, IN p_estado TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_zona VARCHAR(10);
  DECLARE v_estado TEXT DEFAULT UPPER(TRIM(IFNULL(p_estado, '')));
  DECLARE v_texto TEXT DEFAULT CONCAT('b_age_zon ', IFNULL(p_zona, ''), ' ', IFNULL(p_estado, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_age_zon', 26);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_zona = (SELECT cod_zona FROM b_zonas WHERE cod_zona = TRIM(IFNULL(p_zona, '')));
  IF v_banca <> '0001' THEN
    SET v_err = 'Solo la banca principal activa o desactiva zonas';
  ELSEIF v_zona IS NULL THEN
    SET v_err = 'La zona no existe';
  ELSEIF v_estado NOT IN ('A', 'D') THEN
    SET v_err = 'Indique A (activar) o D (desactivar)';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  UPDATE agencias_banca SET estado_age = v_estado WHERE zona = v_zona;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
