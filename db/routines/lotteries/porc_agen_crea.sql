-- porc_agen_crea(agency): the agency's missing rows of porcentaje_agencia, one per lottery of the
-- catalogue, each a copy of its owner's porcentaje_receptor row for that lottery (zeros and state 'D'
-- without one); rows already there are left as they are, so a second call adds nothing. The agency
-- must lie in the session's scope. b_porc_age_faltan(agency) is the insert itself (internal: the
-- value writers create the missing rows first too).
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_porc_age_faltan(IN p_agencia TEXT, OUT p_creadas INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, tope_tri,
                                  tope_ter, valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri,
                                  valor_vol_ter, valor_esq_ter, tope_4cf)
  SELECT a.codigo_age, l.codigo_lot, IFNULL(r.estado_lot, 'D'), IFNULL(r.valor_por, 0), IFNULL(r.valor_por_ter, 0),
         IFNULL(r.valor_gan, 0), IFNULL(r.tope_tri, 0), IFNULL(r.tope_ter, 0), IFNULL(r.valor_tri, 0),
         IFNULL(r.valor_ter, 0), IFNULL(r.valor_pun, 0), IFNULL(r.valor_arr, 0), IFNULL(r.valor_apr_tri, 0),
         IFNULL(r.valor_vol_tri, 0), IFNULL(r.valor_vol_ter, 0), IFNULL(r.valor_esq_ter, 0), IFNULL(r.tope_4cf, 0)
    FROM agencias_banca a
    JOIN loterias_banca2 l
    LEFT JOIN porcentaje_receptor r ON r.codigo_age = a.codigo_ban AND r.codigo_lot = l.codigo_lot
   WHERE a.codigo_age = p_agencia
     AND NOT EXISTS (SELECT 1 FROM porcentaje_agencia p WHERE p.codigo_age = a.codigo_age AND p.codigo_lot = l.codigo_lot);
  SET p_creadas = ROW_COUNT();
END$$

CREATE OR REPLACE PROCEDURE porc_agen_crea(IN p_agencia TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('porc_agen_crea ', IFNULL(p_agencia, ''));
  DECLARE v_agencia VARCHAR(10);
  DECLARE v_creadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_agen_crea', 26);
  START TRANSACTION;
  CALL b_val_agencia_exige(p_agencia, b_sesion_banca(), v_texto, v_agencia);
  CALL b_porc_age_faltan(v_agencia, v_creadas);
  CALL b_auditar('', b_sesion_banca(), b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_creadas));
  COMMIT;
END$$

DELIMITER ;
