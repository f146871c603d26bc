-- Why a code was set aside (acc_fuera_rango): 'apertura' when the day open of its first day out could not
-- carry it (that day's fixed-charge postings and loan collections took it out), '' when another writer
-- did (a late result, a closing of another system, a charge, or a row logged before this column). Only
-- a code set aside by its day open may have a loan or a fixed charge taken back with its postings of that
-- day on (prestamos.sql).
ALTER TABLE acc_fuera_rango ADD COLUMN IF NOT EXISTS causa VARCHAR(10) NOT NULL DEFAULT '' AFTER error;
