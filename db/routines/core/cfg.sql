-- Reading the server's settings: one row (clave, valor) per asked key, none when it is not set.
DELIMITER $$

CREATE OR REPLACE PROCEDURE cfg_leer(IN p_clave VARCHAR(64))
  READS SQL DATA
BEGIN
  SELECT clave, valor FROM cfg_banca WHERE clave = p_clave;
END$$

DELIMITER ;
