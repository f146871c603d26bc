-- The database accounts of the console installations. Every authorised installation signs in to the
-- database with an account of its own, holding the console role (b_rol_consola(), granted its objects
-- by b_permisos_consola): a console sees and ends only its own account's connections, never another
-- installation's statements. Connections of one installation (one machine) still see each other.
--
--   b_instalacion_cuenta(token, clave)  -> one row: the account's name. Makes the account of the
--        authorised installation of that token (estado 'A' with a bank code), or brings it up to
--        date: password clave (64 hexadecimal digits, derived by the configuration service), TLS
--        required, the console role as its only grant and default role. Refused ('45000') for an
--        installation that is not authorised.
--   b_instalacion_cuentas_depura()      -> one row: how many accounts it dropped. Drops the account
--        of every installation no longer authorised (revoked, without a bank code or deleted) and
--        ends that account's connections.
-- Both run with the administrator's rights; the configuration service's account may only execute
-- them and no console may. The account's name is made from the installation's token, never from a
-- text a client sent, and every name, host and password hash is checked against a strict pattern
-- before it reaches a statement. cfg_banca 'cuenta_consola_host' ('%') is the host part of the
-- accounts (the addresses the consoles may connect from).
DELIMITER $$

CREATE OR REPLACE FUNCTION b_rol_consola() RETURNS VARCHAR(40) CHARSET utf8mb4
  DETERMINISTIC NO SQL
RETURN 'gvb_consola_rol'$$

CREATE OR REPLACE PROCEDURE b_instalacion_cuenta(IN p_token VARCHAR(64), IN p_clave VARCHAR(64))
  MODIFIES SQL DATA
cuenta: BEGIN
  DECLARE v_token VARCHAR(64) DEFAULT (SELECT token FROM instalaciones
                                        WHERE token = p_token AND estado = 'A' AND codigo_ban <> '');
  DECLARE v_host VARCHAR(60) DEFAULT IFNULL((SELECT valor FROM cfg_banca WHERE clave = 'cuenta_consola_host'), '%');
  DECLARE v_rol VARCHAR(40) DEFAULT b_rol_consola();
  DECLARE v_hash VARCHAR(41) DEFAULT IF(p_clave REGEXP '^[0-9a-f]{64}$', PASSWORD(p_clave), NULL);
  DECLARE v_cuenta VARCHAR(80);
  DECLARE v_antes VARCHAR(60);
  IF v_token IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La instalacion no esta autorizada';
  END IF;
  SET v_cuenta = CONCAT('gvbi_', LEFT(SHA2(CONCAT(DATABASE(), '/', v_token), 256), 24));
  IF NOT IFNULL(v_cuenta REGEXP '^gvbi_[0-9a-f]{24}$', 0) OR NOT IFNULL(v_hash REGEXP '^[*][0-9A-F]{40}$', 0)
     OR NOT IFNULL(v_host REGEXP '^[0-9A-Za-z.%_:-]{1,60}$', 0) OR NOT IFNULL(v_rol REGEXP '^[a-z_]{1,40}$', 0) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Cuenta, clave o equipo de la cuenta no validos';
  END IF;

  -- Already as it should be: nothing to change.
  IF EXISTS (SELECT 1 FROM b_instalacion_cuentas WHERE token = v_token AND cuenta = v_cuenta AND host = v_host)
     AND EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_cuenta AND Host = v_host
                    AND JSON_VALUE(Priv, '$.authentication_string') = v_hash
                    AND JSON_VALUE(Priv, '$.default_role') = v_rol)
     AND EXISTS (SELECT 1 FROM mysql.roles_mapping WHERE User = v_cuenta AND Host = v_host AND Role = v_rol) THEN
    SELECT v_cuenta AS cuenta;
    LEAVE cuenta;
  END IF;

  -- The account made before with another host part goes.
  SET v_antes = (SELECT host FROM b_instalacion_cuentas WHERE token = v_token AND cuenta = v_cuenta);
  IF v_antes IS NOT NULL AND v_antes <> v_host AND IFNULL(v_antes REGEXP '^[0-9A-Za-z.%_:-]{1,60}$', 0) THEN
    SET @b_cuenta_sentencia = CONCAT('DROP USER IF EXISTS ', QUOTE(v_cuenta), '@', QUOTE(v_antes));
    PREPARE s FROM @b_cuenta_sentencia;
    EXECUTE s;
    DEALLOCATE PREPARE s;
  END IF;
  SET @b_cuenta_sentencia = CONCAT('CREATE USER IF NOT EXISTS ', QUOTE(v_cuenta), '@', QUOTE(v_host),
                                   ' IDENTIFIED BY PASSWORD ', QUOTE(v_hash), ' REQUIRE SSL');
  PREPARE s FROM @b_cuenta_sentencia;
  EXECUTE s;
  DEALLOCATE PREPARE s;
  SET @b_cuenta_sentencia = CONCAT('ALTER USER ', QUOTE(v_cuenta), '@', QUOTE(v_host),
                                   ' IDENTIFIED BY PASSWORD ', QUOTE(v_hash), ' REQUIRE SSL');
  PREPARE s FROM @b_cuenta_sentencia;
  EXECUTE s;
  DEALLOCATE PREPARE s;
  SET @b_cuenta_sentencia = CONCAT('GRANT ', b_ident(v_rol), ' TO ', QUOTE(v_cuenta), '@', QUOTE(v_host));
  PREPARE s FROM @b_cuenta_sentencia;
  EXECUTE s;
  DEALLOCATE PREPARE s;
  SET @b_cuenta_sentencia = CONCAT('SET DEFAULT ROLE ', b_ident(v_rol), ' FOR ', QUOTE(v_cuenta), '@', QUOTE(v_host));
  PREPARE s FROM @b_cuenta_sentencia;
  EXECUTE s;
  DEALLOCATE PREPARE s;
  SET @b_cuenta_sentencia = NULL;
  INSERT INTO b_instalacion_cuentas (token, cuenta, host, creada) VALUES (v_token, v_cuenta, v_host, b_reloj())
      ON DUPLICATE KEY UPDATE cuenta = VALUES(cuenta), host = VALUES(host);
  SELECT v_cuenta AS cuenta;
END$$

CREATE OR REPLACE PROCEDURE b_instalacion_cuentas_depura()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_token VARCHAR(64);
  DECLARE v_cuenta VARCHAR(80);
  DECLARE v_host VARCHAR(60);
  DECLARE v_hilo BIGINT UNSIGNED;
  DECLARE v_n INT DEFAULT 0;
  -- A connection that ended between the look-up and the KILL.
  DECLARE CONTINUE HANDLER FOR 1094 BEGIN END;
  depura: LOOP
    SET v_token = (SELECT MIN(c.token) FROM b_instalacion_cuentas c
                    WHERE NOT EXISTS (SELECT 1 FROM instalaciones i
                                       WHERE i.token = c.token AND i.estado = 'A' AND i.codigo_ban <> ''));
    IF v_token IS NULL THEN
      LEAVE depura;
    END IF;
    SELECT cuenta, host INTO v_cuenta, v_host FROM b_instalacion_cuentas WHERE token = v_token;
    IF IFNULL(v_cuenta REGEXP '^gvbi_[0-9a-f]{24}$', 0) AND IFNULL(v_host REGEXP '^[0-9A-Za-z.%_:-]{1,60}$', 0) THEN
      -- Dropped first, so that none of its connections can be opened again once they are ended.
      SET @b_cuenta_sentencia = CONCAT('DROP USER IF EXISTS ', QUOTE(v_cuenta), '@', QUOTE(v_host));
      PREPARE s FROM @b_cuenta_sentencia;
      EXECUTE s;
      DEALLOCATE PREPARE s;
      SET v_hilo = 0;
      hilos: LOOP
        -- By the account each connection signed in with: one running a routine shows the definer.
        SET v_hilo = (SELECT MIN(ID) FROM information_schema.PROCESSLIST
                       WHERE (USER = v_cuenta OR b_cuenta_conexion(ID) = v_cuenta) AND ID > v_hilo);
        IF v_hilo IS NULL THEN
          LEAVE hilos;
        END IF;
        SET @b_cuenta_sentencia = CONCAT('KILL CONNECTION ', v_hilo);
        PREPARE s FROM @b_cuenta_sentencia;
        EXECUTE s;
        DEALLOCATE PREPARE s;
      END LOOP;
      SET v_n = v_n + 1;
    END IF;
    DELETE FROM b_instalacion_cuentas WHERE token = v_token;
  END LOOP;
  SET @b_cuenta_sentencia = NULL;
  SELECT v_n AS cuentas;
END$$

DELIMITER ;
