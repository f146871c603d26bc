-- What the sub-bank value writers (porcentaje_receptor, maximos_receptor) add to valores.sql. All
-- internal.
--   b_val_receptor(code, bank)   the stored code of the sub-bank whose values this session may write
--                                with that bank argument, else NULL: the sub-bank exists and lies in
--                                the bank's sub-tree (b_banca_alcance, which also takes a super
--                                user's text). A bank other than the head office and the super-user
--                                text never writes its own values: its percentages are what its
--                                parent pays it and its maxima cap what it may give below itself.
--   b_val_excede(bank, lottery, v1..v13)
--                                1 when some value exceeds the bank's maximum for it (maximos_receptor,
--                                a maximum of 0 does not limit); NULL values are not looked at.
--   b_val_receptor_exige(code, bank, text, OUT code)
--                                b_val_receptor's code; refuses when there is none.
--   b_val_receptores_copia(current, source, text, OUT current, OUT source)
--                                the two sub-banks of a copy made by the session's bank: the current one
--                                as b_val_receptor_exige, the source existing in the bank's sub-tree and
--                                another than the current one; refuses otherwise.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_val_receptor(p_codigo TEXT, p_banca TEXT) RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  DECLARE v_codigo VARCHAR(10) DEFAULT (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_codigo);
  IF v_codigo IS NULL OR NOT b_banca_alcance(v_codigo, p_banca) THEN
    RETURN NULL;
  END IF;
  IF NOT b_val_central(p_banca) AND v_codigo = b_sesion_banca() THEN
    RETURN NULL;
  END IF;
  RETURN v_codigo;
END$$

CREATE OR REPLACE FUNCTION b_val_excede(p_banca TEXT, p_loteria TEXT,
    v1 DECIMAL(14,4), v2 DECIMAL(14,4), v3 DECIMAL(14,4), v4 DECIMAL(14,4), v5 DECIMAL(14,4),
    v6 DECIMAL(14,4), v7 DECIMAL(14,4), v8 DECIMAL(14,4), v9 DECIMAL(14,4), v10 DECIMAL(14,4),
    v11 DECIMAL(14,4), v12 DECIMAL(14,4), v13 DECIMAL(14,4)) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE n INT DEFAULT 1;
  DECLARE v, tope DECIMAL(14,4);
  WHILE n <= 13 DO
    SET v = ELT(n, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13);
    IF v IS NOT NULL THEN
      SET tope = b_val_tope(p_banca, p_loteria, n);
      IF tope > 0 AND v > tope THEN
        RETURN 1;
      END IF;
    END IF;
    SET n = n + 1;
  END WHILE;
  RETURN 0;
END$$

CREATE OR REPLACE PROCEDURE b_val_receptor_exige(IN p_codigo TEXT, IN p_banca TEXT, IN p_texto TEXT,
                                                 OUT p_receptor VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  SET p_receptor = b_val_receptor(p_codigo, p_banca);
  IF p_receptor IS NULL THEN
    CALL b_rechazo(b_sesion_banca(), b_sesion_usuario(), p_texto, 'El receptor no pertenece a su banca');
  END IF;
END$$

CREATE OR REPLACE PROCEDURE b_val_receptores_copia(IN p_actual TEXT, IN p_origen TEXT, IN p_texto TEXT,
                                                   OUT o_actual VARCHAR(10), OUT o_origen VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10) DEFAULT b_sesion_banca();
  CALL b_val_receptor_exige(p_actual, v_banca, p_texto, o_actual);
  SET o_origen = (SELECT codigo_ban FROM datos_banca WHERE codigo_ban = p_origen);
  IF o_origen IS NULL OR NOT b_banca_alcance(o_origen, v_banca) THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), p_texto, 'El receptor de origen no pertenece a su banca');
  END IF;
  IF o_origen = o_actual THEN
    CALL b_rechazo(v_banca, b_sesion_usuario(), p_texto, 'El receptor de origen es el mismo');
  END IF;
END$$

DELIMITER ;
