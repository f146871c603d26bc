-- b_permisos_consola(): the console role (b_rol_consola(), held by every installation's account and by
-- the tools' gvb_consola) gets, on this database, SELECT on every table and view and EXECUTE on every
-- routine, except what b_privados and b_rutinas_acceso ('interna') keep from it
-- (schema/01_core_rutinas.sql); a table with private columns is granted its other columns only. The
-- grants this database gave the role before are revoked first (and those it gave the shared console
-- account before there was a role), so an object made private loses its grant, and a table or routine
-- added later reaches every installation at the next load. Run by the administrator after every load
-- (scripts/dbctl load and init, the test harness); the console may not execute it. Its statements are
-- built from the catalog only (object names, the role's name), never from an argument.
DELIMITER $$

CREATE OR REPLACE FUNCTION b_ident(p_nombre VARCHAR(255)) RETURNS VARCHAR(600) CHARSET utf8mb4
  DETERMINISTIC NO SQL
RETURN CONCAT('`', REPLACE(p_nombre, '`', '``'), '`')$$

CREATE OR REPLACE PROCEDURE b_permisos_consola()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_db VARCHAR(64) DEFAULT DATABASE();
  DECLARE v_rol VARCHAR(40) DEFAULT b_rol_consola();
  DECLARE v_i INT;

  CREATE ROLE IF NOT EXISTS gvb_consola_rol;

  DROP TEMPORARY TABLE IF EXISTS b_permisos_tmp;
  CREATE TEMPORARY TABLE b_permisos_tmp (n INT AUTO_INCREMENT PRIMARY KEY, sentencia TEXT NOT NULL) ENGINE=InnoDB;
  DROP TEMPORARY TABLE IF EXISTS b_permisos_cols;
  CREATE TEMPORARY TABLE b_permisos_cols (tabla VARCHAR(64) PRIMARY KEY, columnas TEXT) ENGINE=InnoDB;

  -- Tables with private columns: the list of their other columns.
  INSERT INTO b_permisos_cols (tabla, columnas)
  SELECT c.TABLE_NAME, GROUP_CONCAT(b_ident(c.COLUMN_NAME) ORDER BY c.ORDINAL_POSITION SEPARATOR ', ')
    FROM information_schema.COLUMNS c
   WHERE c.TABLE_SCHEMA = v_db
     AND EXISTS (SELECT 1 FROM b_privados p WHERE p.objeto LIKE CONCAT(c.TABLE_NAME, '.%'))
     AND CONCAT(c.TABLE_NAME, '.', c.COLUMN_NAME) NOT IN (SELECT objeto FROM b_privados)
   GROUP BY c.TABLE_NAME;

  INSERT INTO b_permisos_tmp (sentencia)
  SELECT CONCAT('REVOKE ALL PRIVILEGES ON ', b_ident(v_db), '.', b_ident(t.Table_name), ' FROM ',
                IF(t.Host = '', b_ident(t.User), CONCAT(QUOTE(t.User), '@', QUOTE(t.Host))))
    FROM mysql.tables_priv t WHERE t.Db = v_db AND t.User IN (v_rol, 'gvb_consola');
  INSERT INTO b_permisos_tmp (sentencia)
  SELECT CONCAT('REVOKE EXECUTE ON ', p.Routine_type, ' ', b_ident(v_db), '.', b_ident(p.Routine_name), ' FROM ',
                IF(p.Host = '', b_ident(p.User), CONCAT(QUOTE(p.User), '@', QUOTE(p.Host))))
    FROM mysql.procs_priv p WHERE p.Db = v_db AND p.User IN (v_rol, 'gvb_consola');
  INSERT INTO b_permisos_tmp (sentencia)
  SELECT CONCAT('GRANT SELECT', IFNULL(CONCAT(' (', k.columnas, ')'), ''), ' ON ', b_ident(v_db), '.',
                b_ident(t.TABLE_NAME), ' TO ', b_ident(v_rol))
    FROM information_schema.TABLES t
    LEFT JOIN b_permisos_cols k ON k.tabla = t.TABLE_NAME
   WHERE t.TABLE_SCHEMA = v_db AND t.TABLE_TYPE IN ('BASE TABLE', 'VIEW')
     AND t.TABLE_NAME NOT IN (SELECT objeto FROM b_privados);
  INSERT INTO b_permisos_tmp (sentencia)
  SELECT CONCAT('GRANT EXECUTE ON ', r.ROUTINE_TYPE, ' ', b_ident(v_db), '.', b_ident(r.ROUTINE_NAME), ' TO ',
                b_ident(v_rol))
    FROM information_schema.ROUTINES r
   WHERE r.ROUTINE_SCHEMA = v_db
     AND r.ROUTINE_NAME NOT IN (SELECT rutina FROM b_rutinas_acceso WHERE acceso = 'interna');

  SET v_i = (SELECT MIN(n) FROM b_permisos_tmp);
  WHILE v_i IS NOT NULL DO
    SET @b_permisos_sentencia = (SELECT sentencia FROM b_permisos_tmp WHERE n = v_i);
    PREPARE s FROM @b_permisos_sentencia;
    EXECUTE s;
    DEALLOCATE PREPARE s;
    SET v_i = (SELECT MIN(n) FROM b_permisos_tmp WHERE n > v_i);
  END WHILE;
  SET @b_permisos_sentencia = NULL;
  DROP TEMPORARY TABLE b_permisos_tmp;
  DROP TEMPORARY TABLE b_permisos_cols;
END$$

DELIMITER ;
