-- b_vivo(bank) -> 'X' when no notice is due for the console of that bank; otherwise the text of every
-- notice due today (b_mensajes between fecha1 and fecha2, for that bank, or 'TT' for every sub-bank),
-- oldest first, one per line. A recurrent notice ('R') comes back at every call while it is due; a
-- one-time notice ('1') only at the first call from each bank. Shown notices get estatus '1'.
-- A connection without a live session gets 'X' and marks nothing; a call keeps the session alive. It
-- answers only for the session's own bank and the sub-banks of its sub-tree: any other code gets 'X'
-- and marks nothing.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_vivo(p_banca TEXT) RETURNS TEXT CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hoy DATE DEFAULT hoy();
  DECLARE v_texto TEXT;
  DECLARE v_ban VARCHAR(10) DEFAULT LEFT(IFNULL(p_banca, ''), 10);

  DECLARE v_sesion_ban VARCHAR(10);

  IF b_sesion_ok('b_vivo', 0) <> '' THEN
    RETURN 'X';
  END IF;
  SET v_sesion_ban = b_sesion_banca();
  IF NOT (v_ban = v_sesion_ban OR v_sesion_ban = '0001' OR b_subarbol(v_ban, v_sesion_ban)) THEN
    RETURN 'X';
  END IF;

  SET v_texto = (
    SELECT GROUP_CONCAT(m.mensaje ORDER BY m.fecha1, m.id SEPARATOR '\n')
      FROM b_mensajes m
     WHERE (m.cod_agencia = v_ban OR (m.cod_agencia = 'TT' AND v_ban <> '0001'))
       AND v_hoy BETWEEN m.fecha1 AND m.fecha2
       AND (m.tipo <> '1' OR NOT EXISTS (SELECT 1 FROM b_mensajes_vistos s
                                          WHERE s.id_mensaje = m.id AND s.codigo_ban = v_ban)));
  IF v_texto IS NULL THEN
    RETURN 'X';
  END IF;
  INSERT IGNORE INTO b_mensajes_vistos (id_mensaje, codigo_ban, visto)
    SELECT m.id, v_ban, TIMESTAMP(v_hoy, ahora()) FROM b_mensajes m
     WHERE (m.cod_agencia = v_ban OR (m.cod_agencia = 'TT' AND v_ban <> '0001'))
       AND v_hoy BETWEEN m.fecha1 AND m.fecha2 AND m.tipo = '1';
  UPDATE b_mensajes m SET m.estatus = '1'
   WHERE (m.cod_agencia = v_ban OR (m.cod_agencia = 'TT' AND v_ban <> '0001'))
     AND v_hoy BETWEEN m.fecha1 AND m.fecha2 AND m.estatus <> '1';
  RETURN v_texto;
END$$

DELIMITER ;
