-- The hours control of agency users, read from the operations their terminals recorded (age_horarios).
--
--   age_hor_c(id)          the description of operation id: its kind's text (age_hor_tipos), the
--                          kind's code itself when the kind is not listed, '' for an unknown id
--   b_age_horario(agency, user, date, hour)
--                          48 characters, one per quarter hour of the 12 hours that begin at `hour`
--                          o'clock ("04".."10"; any hour 0..23 is taken) of `date` (a date, or its
--                          text 'yyyymmdd' / 'yyyy-mm-dd'). Quarter hour k (0-based) covers
--                          [date + hour h + 15k min, + 15 min): an operation exactly on its start
--                          belongs to it, one exactly on its end to the next. Each character:
--                            '0'       no operation of the user in that quarter hour (absent)
--                            '1'..'5'  the number of operations in it, '5' for five or more
--                            '6'       the quarter hour has not begun yet (server clock hoy()/ahora())
--                          NULL when the date or the hour cannot be read.
DELIMITER $$

CREATE OR REPLACE FUNCTION age_hor_c(p_id BIGINT) RETURNS VARCHAR(60) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT IFNULL(t.descripcion, h.tipo)
                   FROM age_horarios h LEFT JOIN age_hor_tipos t ON t.tipo = h.tipo
                  WHERE h.id = p_id), '');
END$$

CREATE OR REPLACE FUNCTION b_age_horario(p_agencia TEXT, p_usuario TEXT, p_fecha TEXT, p_hora TEXT)
  RETURNS CHAR(48) CHARSET ascii
  READS SQL DATA
BEGIN
  DECLARE v_dia DATE;
  DECLARE v_hora INT;
  DECLARE v_desde DATETIME;
  DECLARE v_hasta DATETIME;
  DECLARE v_ahora DATETIME;
  DECLARE v_horas CHAR(48) CHARSET ascii;
  DECLARE v_cuarto INT;
  DECLARE v_cuantos INT;
  DECLARE v_fin BOOLEAN DEFAULT FALSE;
  DECLARE c_cuartos CURSOR FOR
    SELECT FLOOR(TIMESTAMPDIFF(SECOND, v_desde, fecha) / 900) AS cuarto, COUNT(*) AS cuantos
      FROM age_horarios
     WHERE cod_agencia = p_agencia AND usuario = p_usuario AND fecha >= v_desde AND fecha < v_hasta
     GROUP BY cuarto;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = TRUE;

  -- An unreadable date raises in strict mode: it leaves v_dia NULL.
  BEGIN
    DECLARE CONTINUE HANDLER FOR SQLEXCEPTION SET v_dia = NULL;
    SET v_dia = CAST(p_fecha AS DATE);
  END;
  IF v_dia IS NULL OR p_hora IS NULL OR TRIM(p_hora) NOT REGEXP '^[0-9]{1,2}$' THEN
    RETURN NULL;
  END IF;
  SET v_hora = CAST(TRIM(p_hora) AS UNSIGNED);
  IF v_hora > 23 THEN
    RETURN NULL;
  END IF;

  SET v_desde = TIMESTAMP(v_dia) + INTERVAL v_hora HOUR;
  SET v_hasta = v_desde + INTERVAL 12 HOUR;
  SET v_ahora = TIMESTAMP(hoy(), ahora());
  SET v_horas = REPEAT('0', 48);

  OPEN c_cuartos;
  leer: LOOP
    FETCH c_cuartos INTO v_cuarto, v_cuantos;
    IF v_fin THEN
      LEAVE leer;
    END IF;
    SET v_horas = INSERT(v_horas, v_cuarto + 1, 1, CAST(LEAST(v_cuantos, 5) AS CHAR));
  END LOOP;
  CLOSE c_cuartos;

  -- Quarter hours that have not begun yet: from the first one whose start lies after now.
  IF v_ahora < v_hasta THEN
    SET v_cuarto = IF(v_ahora < v_desde, 0, FLOOR(TIMESTAMPDIFF(SECOND, v_desde, v_ahora) / 900) + 1);
    IF v_cuarto < 48 THEN
      SET v_horas = CONCAT(LEFT(v_horas, v_cuarto), REPEAT('6', 48 - v_cuarto));
    END IF;
  END IF;
  RETURN v_horas;
END$$

DELIMITER ;
