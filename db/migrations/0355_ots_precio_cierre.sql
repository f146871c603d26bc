-- The gain share a rolled-up row of an other system's day was priced with, kept with the row: a later
-- closing of the day by a bank that may not change that sub-bank's parameters sums the lines again but
-- keeps this price (a parameter change applies to the closings made after it by a bank that may make
-- it). NULL: not recorded (a row from before this column: priced by the parameters of the moment); -1:
-- no parameters of its own, its children's figures summed as they are.
ALTER TABLE historico_sistemas_rec ADD COLUMN IF NOT EXISTS gan_cierre DECIMAL(6,2) NULL DEFAULT NULL;
ALTER TABLE ots_rollup ADD COLUMN IF NOT EXISTS gan DECIMAL(6,2) NULL DEFAULT NULL;
