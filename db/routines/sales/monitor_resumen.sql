-- The live monitor's running totals (monitor_resumen), kept by the triggers of the lines and tickets
-- in the same transaction as each write, whatever account writes: one row per day, lottery, number,
-- sign and agency of the counted straight plays of ren_tickets (valid, tipo 1, 2, 3, 8, 9, 10, 11, 15,
-- neither the line nor its ticket annulled), with their sum, count, sum of squares and largest line
-- (the first written among the equal ones). A new counted line adds itself to its row; any other
-- change of a counted line (annulled, moved, deleted, its amount or key changed) and any change of a
-- ticket's state or key counts the rows it touches again from their lines, so the totals stay exact.
-- A line deleted when its row is gone (the day close drops a closed day's rows first) costs one probe.
--
--   monitor_resumen_desacordes  the rows of the totals that differ from a fresh aggregate of the lines,
--                               from either side (empty while the totals are exact).
-- Internal: b_resumen_grupo(fecha, L, numero, signo, agencia) counts one row again from its lines;
-- b_resumen_ticket(agencia, ticket) every row the ticket's lines fall in.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_resumen_grupo(IN p_fecha DATE, IN p_loteria VARCHAR(40), IN p_numero VARCHAR(20),
                                            IN p_signo VARCHAR(20), IN p_agencia VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  DELETE FROM monitor_resumen
   WHERE fecha = p_fecha AND cod_loteria = p_loteria AND numero = p_numero AND signo = p_signo
     AND cod_agencia = p_agencia;
  INSERT INTO monitor_resumen (fecha, cod_loteria, numero, signo, cod_agencia, cifras, mt, cuenta, m2, maxm, id_max)
    SELECT p_fecha, p_loteria, p_numero, p_signo, p_agencia, MAX(r.cifras), SUM(r.monto), COUNT(*),
           SUM(r.monto * r.monto), MAX(r.monto),
           CAST(MAX(r.monto) * 100000000000000000000 - MAX(r.monto * 100000000000000000000 - r.id_ren) AS UNSIGNED)
      FROM ren_tickets r FORCE INDEX (ren_tickets_dispo)
      JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket AND t.anulado = 'N'
     WHERE r.cod_loteria = p_loteria AND r.numero = p_numero AND r.fecha = p_fecha AND r.anulado = 'N'
       AND r.signo = p_signo AND r.cod_agencia = p_agencia AND r.valida = 1
       AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
    HAVING COUNT(*) > 0;
END$$

CREATE OR REPLACE PROCEDURE b_resumen_ticket(IN p_agencia VARCHAR(10), IN p_ticket BIGINT UNSIGNED)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_fin TINYINT DEFAULT 0;
  DECLARE v_fecha DATE;
  DECLARE v_loteria VARCHAR(40);
  DECLARE v_numero, v_signo VARCHAR(20);
  DECLARE c CURSOR FOR
    SELECT DISTINCT fecha, cod_loteria, numero, signo FROM ren_tickets
     WHERE cod_agencia = p_agencia AND nro_ticket = p_ticket AND anulado = 'N' AND valida = 1
       AND tipo IN (1, 2, 3, 8, 9, 10, 11, 15);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_fin = 1;
  OPEN c;
  bucle: LOOP
    FETCH c INTO v_fecha, v_loteria, v_numero, v_signo;
    IF v_fin THEN
      LEAVE bucle;
    END IF;
    CALL b_resumen_grupo(v_fecha, v_loteria, v_numero, v_signo, p_agencia);
  END LOOP;
  CLOSE c;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_resumen_alta AFTER INSERT ON ren_tickets FOR EACH ROW
BEGIN
  IF NEW.valida = 1 AND NEW.anulado = 'N' AND NEW.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
     AND EXISTS (SELECT 1 FROM tickets t WHERE t.cod_agencia = NEW.cod_agencia AND t.nro_ticket = NEW.nro_ticket
                                           AND t.anulado = 'N') THEN
    -- id_max before maxm: the assignments read the values already set.
    INSERT INTO monitor_resumen (fecha, cod_loteria, numero, signo, cod_agencia, cifras, mt, cuenta, m2, maxm, id_max)
      VALUES (NEW.fecha, NEW.cod_loteria, NEW.numero, NEW.signo, NEW.cod_agencia, NEW.cifras, NEW.monto, 1,
              NEW.monto * NEW.monto, NEW.monto, NEW.id_ren)
      ON DUPLICATE KEY UPDATE
        id_max = IF(VALUES(maxm) > maxm OR (VALUES(maxm) = maxm AND VALUES(id_max) < id_max), VALUES(id_max), id_max),
        maxm = GREATEST(maxm, VALUES(maxm)),
        mt = mt + VALUES(mt), cuenta = cuenta + 1, m2 = m2 + VALUES(m2);
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_resumen_cambio AFTER UPDATE ON ren_tickets FOR EACH ROW
BEGIN
  DECLARE v_antes TINYINT DEFAULT OLD.valida = 1 AND OLD.anulado = 'N' AND OLD.tipo IN (1, 2, 3, 8, 9, 10, 11, 15);
  DECLARE v_ahora TINYINT DEFAULT NEW.valida = 1 AND NEW.anulado = 'N' AND NEW.tipo IN (1, 2, 3, 8, 9, 10, 11, 15);
  IF (v_antes OR v_ahora)
     AND NOT (NEW.id_ren <=> OLD.id_ren AND NEW.fecha <=> OLD.fecha AND NEW.cod_loteria <=> OLD.cod_loteria
              AND BINARY NEW.numero <=> BINARY OLD.numero AND BINARY NEW.signo <=> BINARY OLD.signo
              AND NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket
              AND NEW.monto <=> OLD.monto AND NEW.anulado <=> OLD.anulado AND NEW.valida <=> OLD.valida
              AND NEW.tipo <=> OLD.tipo AND NEW.cifras <=> OLD.cifras) THEN
    IF v_antes THEN
      CALL b_resumen_grupo(OLD.fecha, OLD.cod_loteria, OLD.numero, OLD.signo, OLD.cod_agencia);
    END IF;
    IF v_ahora AND NOT (v_antes AND NEW.fecha = OLD.fecha AND NEW.cod_loteria = OLD.cod_loteria
                        AND NEW.numero = OLD.numero AND NEW.signo = OLD.signo
                        AND NEW.cod_agencia = OLD.cod_agencia) THEN
      CALL b_resumen_grupo(NEW.fecha, NEW.cod_loteria, NEW.numero, NEW.signo, NEW.cod_agencia);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER ren_tickets_resumen_baja AFTER DELETE ON ren_tickets FOR EACH ROW
BEGIN
  IF OLD.valida = 1 AND OLD.anulado = 'N' AND OLD.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
     AND EXISTS (SELECT 1 FROM monitor_resumen
                  WHERE fecha = OLD.fecha AND cod_loteria = OLD.cod_loteria AND numero = OLD.numero
                    AND signo = OLD.signo AND cod_agencia = OLD.cod_agencia) THEN
    CALL b_resumen_grupo(OLD.fecha, OLD.cod_loteria, OLD.numero, OLD.signo, OLD.cod_agencia);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_resumen_alta AFTER INSERT ON tickets FOR EACH ROW
BEGIN
  -- Lines written before their ticket start counting now (one probe when there are none).
  IF NEW.anulado = 'N' AND EXISTS (SELECT 1 FROM ren_tickets WHERE cod_agencia = NEW.cod_agencia
                                                               AND nro_ticket = NEW.nro_ticket) THEN
    CALL b_resumen_ticket(NEW.cod_agencia, NEW.nro_ticket);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_resumen_cambio AFTER UPDATE ON tickets FOR EACH ROW
BEGIN
  IF (OLD.anulado = 'N') <> (NEW.anulado = 'N') OR NOT (NEW.cod_agencia <=> OLD.cod_agencia)
     OR NOT (NEW.nro_ticket <=> OLD.nro_ticket) THEN
    CALL b_resumen_ticket(OLD.cod_agencia, OLD.nro_ticket);
    IF NOT (NEW.cod_agencia <=> OLD.cod_agencia AND NEW.nro_ticket <=> OLD.nro_ticket) THEN
      CALL b_resumen_ticket(NEW.cod_agencia, NEW.nro_ticket);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tickets_resumen_baja AFTER DELETE ON tickets FOR EACH ROW
BEGIN
  IF OLD.anulado = 'N' THEN
    CALL b_resumen_ticket(OLD.cod_agencia, OLD.nro_ticket);
  END IF;
END$$

DELIMITER ;

CREATE OR REPLACE VIEW monitor_resumen_desacordes AS
  WITH g AS (
    SELECT r.fecha, r.cod_loteria, r.numero, r.signo, r.cod_agencia, SUM(r.monto) AS mt, COUNT(*) AS cuenta,
           SUM(r.monto * r.monto) AS m2, MAX(r.monto) AS maxm,
           CAST(MAX(r.monto) * 100000000000000000000 - MAX(r.monto * 100000000000000000000 - r.id_ren) AS UNSIGNED) AS id_max
      FROM ren_tickets r
      JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket AND t.anulado = 'N'
     WHERE r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)
     GROUP BY r.fecha, r.cod_loteria, r.numero, r.signo, r.cod_agencia)
  SELECT 'resumen' AS lado, s.fecha, s.cod_loteria, s.numero, s.signo, s.cod_agencia, s.mt, s.cuenta, s.m2, s.maxm, s.id_max
    FROM monitor_resumen s
   WHERE NOT EXISTS (SELECT 1 FROM g WHERE g.fecha = s.fecha AND g.cod_loteria = s.cod_loteria AND g.numero = s.numero
                                       AND g.signo = s.signo AND g.cod_agencia = s.cod_agencia AND g.mt = s.mt
                                       AND g.cuenta = s.cuenta AND g.m2 = s.m2 AND g.maxm = s.maxm AND g.id_max = s.id_max)
  UNION ALL
  SELECT 'lineas', g.fecha, g.cod_loteria, g.numero, g.signo, g.cod_agencia, g.mt, g.cuenta, g.m2, g.maxm, g.id_max
    FROM g
   WHERE NOT EXISTS (SELECT 1 FROM monitor_resumen s
                      WHERE g.fecha = s.fecha AND g.cod_loteria = s.cod_loteria AND g.numero = s.numero
                        AND g.signo = s.signo AND g.cod_agencia = s.cod_agencia);
