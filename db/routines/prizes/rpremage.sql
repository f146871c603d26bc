-- Settling again the prizes, the commissions or both of a part of the network over a range of days.
--
--   rpremage(receiver | 'TT', agency | 'TT', from, to, mode)   (right 5, "Repremiar Age/Recep")
--     The scope: 'TT' every agency of the signed-in user's bank's sub-tree (every agency for the head
--     bank); a sub-bank code the agencies of that sub-bank's whole sub-tree (refused when the code is
--     unknown or outside the user's sub-tree). agency 'TT' keeps every agency of the scope; a code
--     keeps that agency only when it lies in the scope, and nothing is done otherwise.
--     mode '0' prizes, '2' percentages, '1' both; '' (sent with every agency) is '1'.
--     The days run from `from` to `to` (dates 'yyyy-mm-dd' or 'yyyymmdd'; `from` after `to` is refused),
--     `to` no later than today;
--     each day in its own transaction, in date order, under the lock rows 'cierre:<d>', then
--     'prem:<lottery>:<d>' of every lottery with a result that day and the settlement's turn 'liquidar'
--     (for '0' and '1'), then, for a closed day, the 'acc:' rows of the scope's agencies and of every
--     sub-bank above them (acc_bloquear_red), all of them taken before the day's first write:
--       prizes ('0', '1'): every result of the day is settled again by b_pre_liquidar with the
--         current factors; the unpaid rows of the agencies outside the scope are put back as they
--         were, so only the scope's rows change; paid rows are never touched;
--       a closed day: the history rows of the scope's agencies and of every sub-bank above them are
--         rebuilt by b_historia_dia, with the rates stored on the rows for '0', and with the current
--         agency rates and the current sub-bank values and premia modes (stored on the rows and on
--         the day's snapshot of the tree) for '1' and '2'; then their account day rows and those of
--         the sub-banks above them, from that day on (acc_recalc_red). An open day has no history yet: the close
--         builds it from the prize rows.
--     An audit row "rpremage receiver agency mode dia=d agencias=m" for each day once it committed, and
--     "rpremage receiver agency from to mode dias=n agencias=m" at the end. Refusals raise '45000' with
--     the user's text and change nothing. A lock refused, or a settlement refused, half-way undoes that
--     day only: the message names the days re-settled and those left ("...: repremiados d1..d2; faltan
--     d3..d4"). Running it twice leaves the same rows.
DELIMITER $$

CREATE OR REPLACE PROCEDURE rpremage(IN p_receptor TEXT, IN p_agencia TEXT, IN p_desde TEXT, IN p_hasta TEXT,
                                     IN p_modo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE c BIGINT UNSIGNED DEFAULT CONNECTION_ID();
  DECLARE v_banca VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_usuario VARCHAR(30) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_rec VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
    DEFAULT UPPER(TRIM(LEFT(IFNULL(p_receptor, ''), 10)));
  DECLARE v_age VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
    DEFAULT UPPER(TRIM(LEFT(IFNULL(p_agencia, ''), 10)));
  DECLARE v_modo VARCHAR(5) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT TRIM(LEFT(IFNULL(p_modo, ''), 5));
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT('rpremage ', IFNULL(p_receptor, ''), ' ', IFNULL(p_agencia, ''), ' ',
                                           IFNULL(p_desde, ''), ' ', IFNULL(p_hasta, ''), ' ',
                                           IFNULL(p_modo, '')), 1000);
  DECLARE v_raiz VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_desde, v_hasta, v_dia DATE;
  DECLARE v_alcance LONGTEXT;
  DECLARE v_n_agencias INT DEFAULT 0;
  DECLARE v_dias INT DEFAULT 0;
  DECLARE v_lot VARCHAR(40) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE v_lineas, v_conservados INT;
  DECLARE v_monto DECIMAL(14,2);
  DECLARE v_ages, v_lots LONGTEXT;
  DECLARE v_errno INT;
  DECLARE v_estado CHAR(5);
  DECLARE v_error VARCHAR(128);
  DECLARE v_hechos VARCHAR(100);
  DECLARE v_cerrado TINYINT;
  -- A failure half-way undoes the day it stopped on; the days before it stay committed (each is
  -- audited), and the message says which days were re-settled and which were not.
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    GET DIAGNOSTICS CONDITION 1 v_estado = RETURNED_SQLSTATE, v_errno = MYSQL_ERRNO, v_error = MESSAGE_TEXT;
    ROLLBACK;
    DELETE FROM premios_reliquidar WHERE conexion = c;
    SET v_hechos = IF(v_dias = 0, '',
                      CONCAT(': repremiados ', v_desde, '..', v_dia - INTERVAL 1 DAY, '; faltan ', v_dia, '..', v_hasta));
    IF v_errno IN (1205, 1213) THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto,
                     CONCAT('Hay otra premiacion o cierre en curso', IF(v_dias = 0, ',', CONCAT(v_hechos, ';')),
                            ' intente de nuevo'));
    ELSEIF v_dias > 0 AND v_estado = '45000' THEN
      CALL b_rechazo(v_banca, v_usuario, v_texto, CONCAT(v_error, v_hechos));
    ELSE
      RESIGNAL;
    END IF;
  END;

  CALL b_sesion_exige('rpremage', 5);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();

  IF v_modo = '' THEN
    SET v_modo = '1';
  ELSEIF v_modo <> '0' AND v_modo <> '1' AND v_modo <> '2' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Modo de repremiacion invalido');
  END IF;
  SET v_desde = b_pre_fecha(p_desde), v_hasta = b_pre_fecha(p_hasta);
  IF v_desde IS NULL OR v_hasta IS NULL THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Fecha invalida');
  END IF;
  IF v_desde > v_hasta THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'La fecha inicial es posterior a la final');
  END IF;
  SET v_hasta = LEAST(v_hasta, hoy());

  -- The sub-tree whose agencies are in scope.
  IF v_rec = 'TT' THEN
    SET v_raiz = v_banca;
  ELSEIF v_rec = '' OR NOT EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = v_rec) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'Receptor no existe');
  ELSEIF NOT b_subarbol(v_rec, v_banca) THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, 'El receptor no pertenece a su red');
  ELSE
    SET v_raiz = v_rec;
  END IF;
  SELECT JSON_ARRAYAGG(a.codigo_age), COUNT(*) INTO v_alcance, v_n_agencias
    FROM agencias_banca a
   WHERE (v_raiz = '0001' OR a.codigo_ban IN (SELECT codigo FROM arbol_rec WHERE ancestro = v_raiz)
          OR a.codigo_ban = v_raiz)
     AND (v_age = 'TT' OR a.codigo_age = v_age);

  SET v_dia = v_desde;
  WHILE v_n_agencias > 0 AND v_dia <= v_hasta DO
    START TRANSACTION;
    -- Every lock row of the day before its first write, in the documented order: the day; the draw of
    -- every lottery with a result that day (their loads hold the day's row too, so the list read under it
    -- is whole); a closed day's accounts of the scope's agencies and of every sub-bank above them.
    CALL b_bloqueo(CONCAT('cierre:', v_dia));
    IF v_modo IN ('0', '1') THEN
      FOR x IN (SELECT h.cod_loteria FROM historico_banca h JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria
                 WHERE h.fecha = v_dia ORDER BY h.cod_loteria) DO
        CALL b_bloqueo(LEFT(CONCAT('prem:', x.cod_loteria, ':', v_dia), 80));
      END FOR;
      -- The settlement's working tables (b_pre_liquidar), one settlement at a time.
      CALL b_bloqueo_turno('liquidar');
    END IF;
    SET v_cerrado = EXISTS (SELECT 1 FROM cierre_dia WHERE fecha = v_dia);
    IF v_cerrado THEN
      CALL acc_bloquear_red(v_dia, v_alcance);
    END IF;

    IF v_modo IN ('0', '1') THEN
      DELETE FROM premios_reliquidar WHERE conexion = c;
      INSERT INTO premios_reliquidar (conexion, id_premio, id_ren, fecha, codigo_age, codigo_ban, nro_ticket,
                                      cod_loteria, numero, signo, cliente, monto, valor_pre, estado, fecha_pago,
                                      factor, tipo)
      SELECT c, p.id_premio, p.id_ren, p.fecha, p.codigo_age, p.codigo_ban, p.nro_ticket, p.cod_loteria, p.numero,
             p.signo, p.cliente, p.monto, p.valor_pre, p.estado, p.fecha_pago, p.factor, p.tipo
        FROM premios_agencia p
       WHERE p.fecha = v_dia AND p.estado = 'N'
         AND p.codigo_age NOT IN (SELECT j.codigo FROM JSON_TABLE(v_alcance, '$[*]'
                                    COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j)
         FOR UPDATE;

      SET v_lot = (SELECT MIN(h.cod_loteria) FROM historico_banca h
                     JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria
                    WHERE h.fecha = v_dia);
      WHILE v_lot IS NOT NULL DO
        CALL b_pre_liquidar(v_dia, v_lot, v_lineas, v_monto, v_conservados, v_ages, v_lots);
        SET v_lot = (SELECT MIN(h.cod_loteria) FROM historico_banca h
                       JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria
                      WHERE h.fecha = v_dia AND h.cod_loteria > v_lot);
      END WHILE;

      -- Outside the scope the unpaid rows stay exactly as they were.
      DELETE FROM premios_agencia
       WHERE fecha = v_dia AND estado = 'N'
         AND codigo_age NOT IN (SELECT j.codigo FROM JSON_TABLE(v_alcance, '$[*]'
                                  COLUMNS (codigo VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci PATH '$')) j);
      INSERT INTO premios_agencia (id_premio, id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero,
                                   signo, cliente, monto, valor_pre, estado, fecha_pago, factor, tipo)
      SELECT id_premio, id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, cliente,
             monto, valor_pre, estado, fecha_pago, factor, tipo
        FROM premios_reliquidar WHERE conexion = c;
      DELETE FROM premios_reliquidar WHERE conexion = c;
    END IF;

    IF v_cerrado THEN
      CALL b_historia_dia(v_dia, NULL, v_alcance, IF(v_modo = '0', 0, 1));
      CALL acc_recalc_red(v_dia, v_alcance);
    END IF;
    COMMIT;
    CALL b_auditar('', v_banca, v_usuario,
                   CONCAT('rpremage ', v_rec, ' ', v_age, ' ', v_modo, ' dia=', v_dia, ' agencias=', v_n_agencias));
    SET v_dias = v_dias + 1;
    SET v_dia = v_dia + INTERVAL 1 DAY;
  END WHILE;

  CALL b_auditar('', v_banca, v_usuario,
                 CONCAT('rpremage ', v_rec, ' ', v_age, ' ', v_desde, ' ', v_hasta, ' ', v_modo,
                        ' dias=', v_dias, ' agencias=', v_n_agencias));
END$$

DELIMITER ;
