-- b_rec_eli(code): deletes a sub-bank. It refuses while anything still depends on it: sub-banks below
-- it, agencies it owns, a group of its own that an agency belongs to, a collector of its own that an
-- agency names, sales history, account movements or a balance (acc_con_historia). Otherwise it
-- removes, in one transaction, the sub-bank with every row that is only its own, so that a sub-bank
-- created later with the same code starts empty:
--   its console users with their sessions and failed sign-ins, its mobile users with their passwords and devices, the
--   consoles installed for it (instalaciones) and the shared consoles' registrations of it
--   (b_receptores); its percentages and maxima, blocked numbers (tapados2) and dynamic limits; its
--   other systems' parameters; its notices and what it has seen of them, the terminal messages posted
--   under it, its bank accounts; its groups with their maxima and limits (maximo_grupo, grupo_tope);
--   its collectors with their passwords, devices and routes, and the routes kept under its code; its
--   all-zero account day rows.
-- The history (sales, prizes, the day's snapshots, the audit trail) keeps the code on purpose.
-- Scope: the head bank reaches every sub-bank; a sub-bank console only those strictly below it, and
-- only with its receiver-creation option (option 11 of encargado_ban) '1', or '2' for sub-banks that
-- are not its direct children. Refusals change nothing and are audited.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_rec_eli(IN p_codigo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_rec_eli ', IFNULL(p_codigo, ''));
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_padre VARCHAR(10);
  DECLARE v_sicrea VARCHAR(1);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_rec_eli', 30);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  SET v_codigo = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo FOR UPDATE);
  SET v_padre = (SELECT codigo_pad FROM datos_banca WHERE codigo_ban = v_codigo);
  IF v_codigo IS NULL OR v_codigo = '0001' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor no existe');
  END IF;
  IF v_banca <> '0001' THEN
    IF v_codigo = v_banca OR NOT b_subarbol(v_codigo, v_banca) THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, LEFT(CONCAT('El codigo ', v_codigo, ' no pertenece a su red'), 128));
    END IF;
    SET v_sicrea = (SELECT SUBSTRING(encargado_ban, 11, 1) FROM datos_banca WHERE codigo_ban = v_banca);
    IF IFNULL(v_sicrea, '') NOT IN ('1', '2') THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Su banca no puede eliminar receptores');
    END IF;
    IF v_sicrea = '2' AND v_padre = v_banca THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, 'Solo puede eliminar receptores que no dependen directamente de su banca');
    END IF;
  END IF;
  IF EXISTS (SELECT 1 FROM datos_banca WHERE codigo_pad = v_codigo) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor tiene receptores por debajo y no puede ser eliminado');
  END IF;
  IF EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_ban = v_codigo) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor tiene agencias y no puede ser eliminado');
  END IF;
  IF EXISTS (SELECT 1 FROM grupos_agencias g JOIN agencias_banca a ON INSTR(a.grupo, CONCAT('/', g.grupo, '/')) > 0
              WHERE g.banca = v_codigo) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor tiene grupos con agencias y no puede ser eliminado');
  END IF;
  IF EXISTS (SELECT 1 FROM cobrador_banca c JOIN agencias_banca a ON a.cobrador_age = c.codigo_cob
              WHERE c.codigo_ban = v_codigo) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor tiene cobradores asignados a agencias y no puede ser eliminado');
  END IF;
  IF acc_con_historia('R', v_codigo) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor tiene historia o saldo en su cuenta y no puede ser eliminado');
  END IF;
  DELETE FROM historico_pendiente_rec WHERE cod_agencia = v_codigo;
  DELETE FROM usuarios_banca WHERE codigo_ban = v_codigo;
  DELETE c FROM b_sesion_conexiones c JOIN b_sesiones s ON s.id = c.sesion WHERE s.codigo_ban = v_codigo;
  DELETE FROM b_sesiones WHERE codigo_ban = v_codigo;
  DELETE FROM b_ingreso_fallos WHERE LEFT(clave, CHAR_LENGTH(v_codigo) + 3) = CONCAT('u:', v_codigo, '/');
  DELETE c FROM b_cel_usu_claves c JOIN b_cel_usu u ON u.usuario = c.usuario WHERE u.identificador = v_codigo;
  DELETE c FROM b_celulares c JOIN b_cel_usu u ON u.usuario = c.usuario WHERE u.identificador = v_codigo;
  DELETE FROM b_cel_usu WHERE identificador = v_codigo;
  DELETE FROM instalaciones WHERE codigo_ban = v_codigo;
  DELETE FROM b_receptores WHERE cod_receptor = v_codigo;
  DELETE FROM porcentaje_receptor WHERE codigo_age = v_codigo;
  DELETE FROM porcentaje_sistemas_rec WHERE cod_agencia = v_codigo;
  DELETE FROM maximos_receptor WHERE codigo_ban = v_codigo;
  DELETE FROM tapados2 WHERE cod_banca = v_codigo;
  DELETE FROM b_topes_dinamicos WHERE cod_banca = v_codigo;
  DELETE FROM b_mensajes WHERE cod_agencia = v_codigo;
  DELETE FROM b_mensajes_vistos WHERE codigo_ban = v_codigo;
  DELETE FROM mensajes WHERE cod_banca = v_codigo;
  DELETE FROM banco_cuenta WHERE cod_banca = v_codigo;
  DELETE m FROM maximo_grupo m JOIN grupos_agencias g ON g.grupo = m.codigo_Age WHERE g.banca = v_codigo;
  DELETE t FROM grupo_tope t JOIN grupos_agencias g ON g.grupo = t.cod_grupo WHERE g.banca = v_codigo;
  DELETE FROM grupos_agencias WHERE banca = v_codigo;
  DELETE k FROM cobrador_claves k JOIN cobrador_banca c ON c.codigo_cob = k.codigo_cob WHERE c.codigo_ban = v_codigo;
  DELETE k FROM cobrador_dispositivos k JOIN cobrador_banca c ON c.codigo_cob = k.codigo_cob
   WHERE c.codigo_ban = v_codigo;
  DELETE r FROM ruta_cobrador r JOIN cobrador_banca c ON c.codigo_cob = r.codigo_cob WHERE c.codigo_ban = v_codigo;
  DELETE FROM ruta_cobrador WHERE codigo_ban = v_codigo;
  DELETE FROM cobrador_banca WHERE codigo_ban = v_codigo;
  DELETE FROM datos_banca WHERE codigo_ban = v_codigo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
