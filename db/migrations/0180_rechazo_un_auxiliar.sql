-- Every refused call is audited by one helper (routines/core/identidad.sql: b_rechazo_auditar, with
-- b_rechazo for procedures and b_sesion_rechazo for a function's session check). The expenses' and
-- the other systems' own copies are gone.
DROP PROCEDURE IF EXISTS gas_rechazo;
DROP FUNCTION IF EXISTS ots_sesion_rechazo;
