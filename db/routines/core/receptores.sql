-- b_receptores_equipo(token): the sub-banks a shared console (installation bank 'rrrr') may sign in as,
-- for the sign-in's list: cod_receptor and its name norece, by code. Nothing for an installation that is
-- not authorised. The console's account cannot read the installation tokens themselves.
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_receptores_equipo(IN p_token VARCHAR(255))
  READS SQL DATA
BEGIN
  SELECT r.cod_receptor, cualnombre_rec(r.cod_receptor) AS norece
    FROM b_receptores r
   WHERE r.identificador = p_token
     AND EXISTS (SELECT 1 FROM instalaciones i WHERE i.token = p_token AND i.estado = 'A')
   ORDER BY r.cod_receptor;
END$$

DELIMITER ;
