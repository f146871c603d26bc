-- A closing's changes to the accounts of its codes are kept in a table of its connection's, in memory
-- (ots_delta, made by the closing): the shared table that held them goes.
DROP TABLE IF EXISTS ots_cuentas_delta;
