-- porc_age_copiar(current, source): the source agency's values become the current agency's, lottery by
-- lottery (a lottery the source lacks keeps the current row). Both agencies must lie in the session's
-- scope; the lottery state is copied only at the head office (elsewhere an existing row keeps its
-- state), and elsewhere no copied value may exceed the session bank's maxima (b_val_excede, a cap of
-- 0 does not limit). A source without rows, or the current agency itself, is refused and changes
-- nothing.
DELIMITER $$

CREATE OR REPLACE PROCEDURE porc_age_copiar(IN p_actual TEXT, IN p_origen TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('porc_age_copiar ', IFNULL(p_actual, ''), ' desde ', IFNULL(p_origen, ''));
  DECLARE v_banca VARCHAR(10);
  DECLARE v_central TINYINT;
  DECLARE v_actual VARCHAR(10);
  DECLARE v_copiadas INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('porc_age_copiar', 26);
  SET v_banca = b_sesion_banca();
  SET v_central = v_banca = '0001';
  START TRANSACTION;
  CALL b_val_agencia_exige(p_actual, v_banca, v_texto, v_actual);
  IF NOT EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_origen) OR NOT b_banca_alcance(p_origen, v_banca) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'La agencia de origen no pertenece a su banca');
  END IF;
  IF p_origen = p_actual THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'La agencia de origen es la misma');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM porcentaje_agencia WHERE codigo_age = p_origen) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'No Existen Datos para Copiar');
  END IF;
  IF NOT v_central AND EXISTS (SELECT 1 FROM porcentaje_agencia o WHERE o.codigo_age = p_origen
        AND b_val_excede(v_banca, o.codigo_lot, o.valor_por, o.valor_por_ter, o.valor_gan, o.tope_tri, o.tope_ter,
                         o.valor_tri, o.valor_ter, o.valor_pun, o.valor_arr, o.valor_apr_tri, o.valor_vol_tri,
                         o.valor_vol_ter, o.valor_esq_ter)) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), v_texto, 'Los valores del origen superan los maximos de su banca');
  END IF;
  INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, tope_tri,
                                  tope_ter, valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri,
                                  valor_vol_ter, valor_esq_ter, tope_4cf)
  SELECT v_actual, o.codigo_lot, o.estado_lot, o.valor_por, o.valor_por_ter, o.valor_gan, o.tope_tri, o.tope_ter,
         o.valor_tri, o.valor_ter, o.valor_pun, o.valor_arr, o.valor_apr_tri, o.valor_vol_tri, o.valor_vol_ter,
         o.valor_esq_ter, o.tope_4cf
    FROM porcentaje_agencia o
   WHERE o.codigo_age = p_origen
  ON DUPLICATE KEY UPDATE
    estado_lot = IF(v_central, VALUES(estado_lot), porcentaje_agencia.estado_lot),
    valor_por = VALUES(valor_por), valor_por_ter = VALUES(valor_por_ter), valor_gan = VALUES(valor_gan),
    tope_tri = VALUES(tope_tri), tope_ter = VALUES(tope_ter), valor_tri = VALUES(valor_tri),
    valor_ter = VALUES(valor_ter), valor_pun = VALUES(valor_pun), valor_arr = VALUES(valor_arr),
    valor_apr_tri = VALUES(valor_apr_tri), valor_vol_tri = VALUES(valor_vol_tri),
    valor_vol_ter = VALUES(valor_vol_ter), valor_esq_ter = VALUES(valor_esq_ter), tope_4cf = VALUES(tope_4cf);
  SET v_copiadas = (SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = p_origen);
  CALL b_auditar('', v_banca, b_sesion_usuario(), CONCAT(v_texto, ' loterias=', v_copiadas));
  COMMIT;
END$$

DELIMITER ;
