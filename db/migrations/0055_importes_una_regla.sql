-- Typed amounts are read by one rule (routines/core/importes.sql). The value writers' own reader,
-- which took the first comma of "10,000" for a decimal point, is gone.
DROP FUNCTION IF EXISTS b_val_numero;
