-- Functions no statement calls any more: the agencies' sheet joins the agencies' debt limit, and the
-- expense summary its concepts' kind.
DROP FUNCTION IF EXISTS age_max_deuda;
DROP FUNCTION IF EXISTS GastoTp;
