-- Raffles (rifa_desc) and their tickets (rifa_boletos).
--
-- rifa_nueva(description, start 'yyyy-mm-dd', end 'yyyy-mm-dd', sign 'S'|'N', tickets, value,
--            reserve, detail, kind 'T'|'C', generation 'R'|'S'|'N')
--   Stores a raffle of the head bank (right 24) and its tickets. The amounts come with a decimal
--   comma ("10,50"; a point is read the same way), at most two decimals. Kind 'T' numbers the
--   tickets 000-999, 'C' 00-99; with the sign every number is sold once with each of the twelve
--   signs. The full set (1000, 12000, 100 or 1200 tickets) is generated whole ('N'); half of it
--   (500, 6000, 50 or 600) either chosen at random ('R', "Aleatorio") or as the stepped series
--   ('S', "Serie Escalera": every second ticket of the full set in order, so the numbers run 000,
--   002, 004 ... without sign, and each number comes with the signs 1, 3, 5 ... 11 with it). Tickets
--   are numbered 1.. in the order generated. One transaction; audited; a refusal raises '45000'.
--
-- b_monto_coma(text) -> the amount of a text with a decimal comma or point, NULL when it is none.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_monto_coma(p_texto TEXT) RETURNS DECIMAL(14,2)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_texto TEXT DEFAULT TRIM(IFNULL(p_texto, ''));
  IF v_texto NOT REGEXP '^[0-9]{1,12}([,.][0-9]{0,2})?$' THEN
    RETURN NULL;
  END IF;
  RETURN CAST(REPLACE(v_texto, ',', '.') AS DECIMAL(14,2));
END$$

CREATE OR REPLACE PROCEDURE rifa_nueva(IN p_desc TEXT, IN p_fecha1 TEXT, IN p_fecha2 TEXT, IN p_signo TEXT,
                                       IN p_boletos TEXT, IN p_valor TEXT, IN p_apartar TEXT, IN p_detalle TEXT,
                                       IN p_tipo TEXT, IN p_genera TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_texto TEXT DEFAULT CONCAT('rifa_nueva ', LEFT(IFNULL(p_desc, ''), 200), ' ', IFNULL(p_fecha1, ''), ' a ',
                                      IFNULL(p_fecha2, ''), ' tipo=', IFNULL(p_tipo, ''), ' signo=',
                                      IFNULL(p_signo, ''), ' boletos=', IFNULL(p_boletos, ''), ' valor=',
                                      IFNULL(p_valor, ''), ' aparta=', IFNULL(p_apartar, ''), ' genera=',
                                      IFNULL(p_genera, ''));
  DECLARE v_fecha1, v_fecha2 DATE;
  DECLARE v_valor, v_apartar DECIMAL(14,2);
  DECLARE v_base, v_signos, v_completo, v_boletos INT;
  DECLARE v_id INT UNSIGNED;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('rifa_nueva', 24);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  IF v_banca <> '0001' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Solo la banca principal carga rifas');
  END IF;
  IF TRIM(IFNULL(p_desc, '')) = '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe Escribir una Descripcion');
  END IF;
  IF CHAR_LENGTH(p_desc) > 200 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La descripcion admite hasta 200 caracteres');
  END IF;
  IF NOT b_texto_linea(p_desc) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La descripcion no admite caracteres de control');
  END IF;
  -- Dates of the calendar only: "2024-02-30" and "0000-00-00" are none.
  IF IFNULL(p_fecha1, '') REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
    SET v_fecha1 = b_pre_fecha(p_fecha1);
  END IF;
  IF IFNULL(p_fecha2, '') REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
    SET v_fecha2 = b_pre_fecha(p_fecha2);
  END IF;
  IF v_fecha1 IS NULL OR v_fecha2 IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Las fechas de la rifa no son validas');
  END IF;
  IF v_fecha2 < v_fecha1 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La fecha fina debe ser mayor que la fecha inicial');
  END IF;
  SET v_valor = b_monto_coma(p_valor), v_apartar = b_monto_coma(p_apartar);
  IF v_valor IS NULL OR v_valor <= 0 THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe Colocar un Valor al boleto');
  END IF;
  IF v_apartar IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Debe Indicar con cuanto se aparta un Boleto');
  END IF;
  IF v_apartar > v_valor THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'No puede ser mayor el monto Apartar que el Valor total');
  END IF;
  IF IFNULL(p_tipo, '') NOT IN ('T', 'C') OR IFNULL(p_signo, '') NOT IN ('S', 'N') THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Tipo de rifa no valido');
  END IF;
  SET v_base = IF(p_tipo = 'T', 1000, 100), v_signos = IF(p_signo = 'S', 12, 1);
  SET v_completo = v_base * v_signos;
  IF IFNULL(p_boletos, '') REGEXP '^[0-9]{1,6}$' THEN
    SET v_boletos = CAST(p_boletos AS UNSIGNED);
  END IF;
  IF v_boletos IS NULL OR NOT ((v_boletos = v_completo AND IFNULL(p_genera, '') = 'N')
                               OR (v_boletos * 2 = v_completo AND IFNULL(p_genera, '') IN ('R', 'S'))) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El numero de boletos no corresponde al tipo de rifa');
  END IF;

  INSERT INTO rifa_desc (`desc`, fecha1, fecha2, signo, nro_boletos, valor, apartar, estado, tipo, detalle, genera,
                         banca, usuario, creada)
  VALUES (p_desc, v_fecha1, v_fecha2, p_signo, v_boletos, v_valor, v_apartar, 'A', p_tipo, IFNULL(p_detalle, ''),
          p_genera, v_banca, v_usuario, TIMESTAMP(hoy(), ahora()));
  SET v_id = LAST_INSERT_ID();
  -- Ticket j of the full set (0 .. v_completo - 1) is number j DIV v_signos with sign j MOD v_signos + 1.
  INSERT INTO rifa_boletos (id_rifa, boleto, numero, signo)
  SELECT v_id, ROW_NUMBER() OVER (ORDER BY x.orden), LPAD(x.j DIV v_signos, IF(p_tipo = 'T', 3, 2), '0'),
         IF(v_signos = 12, x.j MOD 12 + 1, 0)
    FROM (SELECT s.j, IF(p_genera = 'R', RAND(), s.j) AS orden
            FROM (SELECT a.n * 1000 + b.n * 100 + c.n * 10 + d.n AS j
                    FROM (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8
                          UNION ALL SELECT 9 UNION ALL SELECT 10 UNION ALL SELECT 11) a,
                         (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8
                          UNION ALL SELECT 9) b,
                         (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8
                          UNION ALL SELECT 9) c,
                         (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8
                          UNION ALL SELECT 9) d) s
           WHERE s.j < v_completo AND (p_genera <> 'S' OR s.j MOD 2 = 0)
           ORDER BY orden
           LIMIT v_boletos) x;
  CALL b_auditar('', v_banca, v_usuario, CONCAT(v_texto, ' id=', v_id));
  COMMIT;
END$$

DELIMITER ;
