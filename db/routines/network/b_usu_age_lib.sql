-- b_usu_age_lib(agency, login, operator, bank, token) -> '1' when the terminal bound to the agency
-- user (its serial in usuarios_agencia.cod) was released, '0' otherwise: a refused caller, no such
-- user, or a user bound to no terminal. The console sends the literal text 'token' as the last
-- argument, so the installation checked is the one the operator's session signed in from. Every call
-- is audited with its answer.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_usu_age_lib(p_agencia TEXT, p_usuario TEXT, p_operador TEXT, p_banca TEXT,
                                         p_token TEXT) RETURNS VARCHAR(1) CHARSET ascii
  MODIFIES SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT CONCAT('b_usu_age_lib ', IFNULL(p_agencia, ''), ' usuario=', IFNULL(p_usuario, ''));
  DECLARE v_err VARCHAR(200);
  DECLARE v_serial VARCHAR(64);

  IF b_sesion_ok('b_usu_age_lib', 29) <> '' THEN
    CALL b_rechazo_auditar(b_sesion_banca(), b_sesion_usuario(), v_texto, b_sesion_ok('b_usu_age_lib', 29));
    RETURN '0';
  END IF;
  SET v_err = b_identidad(p_operador, p_banca, (SELECT token FROM b_sesiones WHERE id = b_sesion_id()),
                          cualbanca(p_agencia), 29);
  IF v_err = '' AND NOT EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_agencia) THEN
    SET v_err = 'La agencia no existe';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo_auditar(p_banca, p_operador, v_texto, v_err);
    RETURN '0';
  END IF;
  SET v_serial = (SELECT cod FROM usuarios_agencia WHERE codigo_age = p_agencia AND usuario_age = p_usuario
                  FOR UPDATE);
  IF IFNULL(v_serial, '') = '' THEN
    CALL b_auditar('', p_banca, p_operador, CONCAT(v_texto, ' | nada que liberar'));
    RETURN '0';
  END IF;
  UPDATE usuarios_agencia SET cod = '' WHERE codigo_age = p_agencia AND usuario_age = p_usuario;
  CALL b_auditar('', p_banca, p_operador, CONCAT(v_texto, ' serial=', v_serial, ' liberado'));
  RETURN '1';
END$$

DELIMITER ;
