-- b_zon_eli(code): deletes a zone. Only the head bank keeps the zones (they are shared by every bank);
-- a zone that does not exist, or that agencies are still assigned to (agencias_banca.zona), is refused,
-- so the console records a deletion only when one happened and no agency is left naming a lost zone.
-- One transaction; audited; a refusal changes nothing and raises SQLSTATE '45000' with the text for
-- the user.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_zon_eli(IN p_codigo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_zon_eli ', IFNULL(p_codigo, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_zon_eli', 58);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_codigo = (SELECT cod_zona FROM b_zonas WHERE cod_zona = TRIM(IFNULL(p_codigo, '')) FOR UPDATE);
  IF v_banca <> '0001' THEN
    SET v_err = 'Solo la banca principal administra las zonas';
  ELSEIF v_codigo IS NULL THEN
    SET v_err = 'La zona no existe';
  ELSEIF EXISTS (SELECT 1 FROM agencias_banca WHERE zona = v_codigo) THEN
    SET v_err = 'La zona tiene agencias asignadas y no puede ser eliminada';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  DELETE FROM b_zonas WHERE cod_zona = v_codigo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
