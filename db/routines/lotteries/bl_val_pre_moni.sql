-- The combinations of prize values the agencies use, for the control of prize limits.
--
--   bl_val_pre_moni(receiver, group, kind, 'agencias', bank, user, token)
--     receiver  a sub-bank code: the agencies of its whole sub-tree (any level, through
--               agencias_pad_fis, as the console's drill-down finds them); 'Todos': the caller's bank's
--     group     a group code: only its members (b_cualgrupo); 'Todos': every agency
--     kind      'Todas', 'Sin_Signo' (sig_lot N), 'Con_Signo' (S), 'Cuatro_Cifras' (P), 'Figuras' (any
--               other kind)
--   One row per distinct (pro, sig, tri, ter, arab, pun, cf4) among the active value rows
--   (estado_lot 'A') of those agencies: pro the lottery's product, sig its kind letter, then valor_tri,
--   valor_ter, valor_arr, valor_pun and valor_esq_ter as stored (they are the factors prizes are paid
--   with, so the console shows them and compares them exactly). Ordered by pro, sig, tri, ter.
--   Refused (SQLSTATE 45000): the caller's identity (rights position 75), a receiver that does not
--   exist or lies outside the caller's sub-tree, an unknown kind or query.
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_val_pre_moni(IN p_receptor TEXT, IN p_grupo TEXT, IN p_tipo TEXT, IN p_consulta TEXT,
                                            IN p_banca TEXT, IN p_usuario TEXT, IN p_token TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('bl_val_pre_moni ', IFNULL(p_receptor, ''), ' ', IFNULL(p_grupo, ''), ' ',
                                      IFNULL(p_tipo, ''), ' ', IFNULL(p_consulta, ''));
  DECLARE v_receptor VARCHAR(10);
  DECLARE v_id INT UNSIGNED;
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_todos_grupos TINYINT DEFAULT RTRIM(IFNULL(p_grupo, '')) IN ('', 'Todos');

  CALL b_sesion_exige('bl_val_pre_moni', 75);
  SET v_receptor = IF(RTRIM(IFNULL(p_receptor, '')) IN ('', 'Todos'), p_banca,
                      (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = RTRIM(p_receptor)));
  SET v_err = b_identidad(p_usuario, p_banca, p_token, '', 75);
  IF v_err = '' THEN
    IF v_receptor IS NULL THEN
      SET v_err = 'El receptor no existe';
    ELSEIF NOT b_subarbol(v_receptor, p_banca) THEN
      SET v_err = 'El receptor no pertenece a su red';
    ELSEIF p_tipo IS NULL OR p_tipo NOT IN ('Todas', 'Sin_Signo', 'Con_Signo', 'Cuatro_Cifras', 'Figuras') THEN
      SET v_err = 'Tipo de loteria invalido';
    ELSEIF p_consulta IS NULL OR p_consulta <> 'agencias' THEN
      SET v_err = 'Consulta invalida';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), v_texto, v_err);
  END IF;
  SET v_id = (SELECT id_rec FROM datos_banca WHERE codigo_ban = v_receptor);

  SELECT c.pro, c.sig, c.tri, c.ter, c.arab, c.pun, c.cf4
    FROM (SELECT IFNULL(l.producto, '') AS pro, IFNULL(LEFT(l.signo_lot, 1), '') AS sig,
                 pa.valor_tri AS tri, pa.valor_ter AS ter, pa.valor_arr AS arab, pa.valor_pun AS pun,
                 pa.valor_esq_ter AS cf4
            FROM porcentaje_agencia pa
            JOIN agencias_pad_fis apf ON apf.cod_agencia = pa.codigo_age
            LEFT JOIN loterias_banca2 l ON l.codigo_lot = pa.codigo_lot
           WHERE pa.estado_lot = 'A'
             AND FIND_IN_SET(v_id, IFNULL(CONCAT_WS(',', apf.niv1, apf.niv2, apf.niv3, apf.niv4, apf.niv5,
                                                    apf.niv6, apf.niv7, apf.niv8, apf.niv9, apf.niv10,
                                                    apf.niv11, apf.niv12, apf.niv13, apf.niv14, apf.niv15,
                                                    apf.niv16, apf.niv17, apf.niv18, apf.niv19, apf.niv20), '0'))
             AND (v_todos_grupos OR b_cualgrupo(pa.codigo_age, p_grupo) = 'SI')) c
   WHERE CASE p_tipo
           WHEN 'Sin_Signo' THEN c.sig = 'N'
           WHEN 'Con_Signo' THEN c.sig = 'S'
           WHEN 'Cuatro_Cifras' THEN c.sig = 'P'
           WHEN 'Figuras' THEN c.sig NOT IN ('N', 'S', 'P')
           ELSE 1
         END
   GROUP BY c.pro, c.sig, c.tri, c.ter, c.arab, c.pun, c.cf4
   ORDER BY c.pro, c.sig, c.tri, c.ter, c.arab, c.pun, c.cf4;
END$$

DELIMITER ;
