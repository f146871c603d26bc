-- The import's lines go many to a call (his_sistemas_pro_lote); the call of one line goes.
DROP PROCEDURE IF EXISTS his_sistemas_pro;
