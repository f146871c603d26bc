-- The settings' reader that nothing but a test called is gone (the console reads no setting).
DROP PROCEDURE IF EXISTS cfg_leer;
