-- b_permisos_terminal(): the terminals' account 'gvb_terminal' (the name its triggers check,
-- terminal_reglas.sql) gets,
-- on this database, exactly what a selling terminal needs, and nothing it had before:
--   write   tickets and ren_tickets (INSERT; UPDATE for its annulments), premios_agencia (UPDATE: the
--           payment), age_conexiones (INSERT, UPDATE); each within its table's rule (terminal_reglas.sql);
--   read    those, the lines' history (a terminal writes none: today's lines stay in ren_tickets until
--           the day close moves them, and no terminal sells for an earlier day), the lottery catalogue, the agencies, their active users, devices and value rows,
--           and the sequence the lines take their ids from (read only: the line tables' triggers take
--           a new line's id from it, lineas.sql; a right to write it would let the account set it back);
--   execute hoy, ahora, est_lot (what is open now) and age_disp_num (what may still be sold).
-- And every connection of the account reads as last committed, statement by statement (READ COMMITTED,
-- by the server's init_connect, which runs for every account without administrative rights: the
-- statement added names this account alone and leaves any other there). Under REPEATABLE READ an
-- annulment's scan of a ticket's lines locks the gaps around them, where the next ticket's lines go:
-- two devices of one agency, one annulling and one selling the next number, would deadlock. A terminal
-- may still ask for another level for its own connection; the rules hold under any
-- (terminal_reglas.sql). init_connect lives while the server runs: scripts/dbctl calls this at every
-- start and load.
-- Run by scripts/dbctl after every load, as the console's grants are. The account itself is made by
-- scripts/dbctl; without it this does nothing.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_permisos_terminal()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_db VARCHAR(64) DEFAULT DATABASE();
  DECLARE v_cuenta VARCHAR(80) DEFAULT 'gvb_terminal';
  DECLARE v_i INT;
  DECLARE v_aislar TEXT;

  DROP TEMPORARY TABLE IF EXISTS b_permisos_term_tmp;
  CREATE TEMPORARY TABLE b_permisos_term_tmp (n INT AUTO_INCREMENT PRIMARY KEY, sentencia TEXT NOT NULL) ENGINE=InnoDB;
  INSERT INTO b_permisos_term_tmp (sentencia)
  SELECT CONCAT('REVOKE ALL PRIVILEGES ON ', b_ident(v_db), '.', b_ident(t.Table_name), ' FROM ',
                QUOTE(t.User), '@', QUOTE(t.Host))
    FROM mysql.tables_priv t WHERE t.Db = v_db AND t.User = v_cuenta;
  INSERT INTO b_permisos_term_tmp (sentencia)
  SELECT CONCAT('REVOKE EXECUTE ON ', p.Routine_type, ' ', b_ident(v_db), '.', b_ident(p.Routine_name), ' FROM ',
                QUOTE(p.User), '@', QUOTE(p.Host))
    FROM mysql.procs_priv p WHERE p.Db = v_db AND p.User = v_cuenta;
  INSERT INTO b_permisos_term_tmp (sentencia)
  SELECT CONCAT('GRANT ', g.privilegios, ' ON ', b_ident(v_db), '.', b_ident(g.tabla), ' TO ',
                QUOTE(u.User), '@', QUOTE(u.Host))
    FROM (SELECT 'tickets' tabla, 'SELECT, INSERT, UPDATE' privilegios
          UNION ALL SELECT 'ren_tickets', 'SELECT, INSERT, UPDATE'
          UNION ALL SELECT 'historico_ren_tickets', 'SELECT'
          UNION ALL SELECT 'premios_agencia', 'SELECT, UPDATE'
          UNION ALL SELECT 'age_conexiones', 'SELECT, INSERT, UPDATE'
          UNION ALL SELECT 'ren_tickets_id', 'SELECT'
          UNION ALL SELECT 'loterias_banca2', 'SELECT'
          UNION ALL SELECT 'agencias_banca', 'SELECT'
          UNION ALL SELECT 'seriales_age', 'SELECT'
          UNION ALL SELECT 'seriales_maq', 'SELECT'
          UNION ALL SELECT 'seriales_app', 'SELECT'
          UNION ALL SELECT 'porcentaje_agencia', 'SELECT'
          UNION ALL SELECT 'usuarios_agencia', 'SELECT (codigo_age, usuario_age, estado_age)') g
    JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = v_db AND t.TABLE_NAME = g.tabla
    JOIN mysql.user u ON u.User = v_cuenta;
  INSERT INTO b_permisos_term_tmp (sentencia)
  SELECT CONCAT('GRANT EXECUTE ON FUNCTION ', b_ident(v_db), '.', b_ident(r.ROUTINE_NAME), ' TO ',
                QUOTE(u.User), '@', QUOTE(u.Host))
    FROM information_schema.ROUTINES r
    JOIN mysql.user u ON u.User = v_cuenta
   WHERE r.ROUTINE_SCHEMA = v_db AND r.ROUTINE_TYPE = 'FUNCTION'
     AND r.ROUTINE_NAME IN ('hoy', 'ahora', 'est_lot', 'age_disp_num');

  SET v_i = (SELECT MIN(n) FROM b_permisos_term_tmp);
  WHILE v_i IS NOT NULL DO
    SET @b_permisos_sentencia = (SELECT sentencia FROM b_permisos_term_tmp WHERE n = v_i);
    PREPARE s FROM @b_permisos_sentencia;
    EXECUTE s;
    DEALLOCATE PREPARE s;
    SET v_i = (SELECT MIN(n) FROM b_permisos_term_tmp WHERE n > v_i);
  END WHILE;
  SET @b_permisos_sentencia = NULL;
  DROP TEMPORARY TABLE b_permisos_term_tmp;

  IF EXISTS (SELECT 1 FROM mysql.user WHERE User = v_cuenta) THEN
    SET v_aislar = CONCAT('SET SESSION tx_isolation = IF(SUBSTRING_INDEX(USER(), ', QUOTE('@'), ', 1) = ',
                          QUOTE(v_cuenta), ', ', QUOTE('READ-COMMITTED'), ', @@global.tx_isolation)');
    IF INSTR(@@global.init_connect, v_aislar) = 0 THEN
      SET GLOBAL init_connect = CONCAT_WS('; ', NULLIF(@@global.init_connect, ''), v_aislar);
    END IF;
  END IF;
END$$

DELIMITER ;
