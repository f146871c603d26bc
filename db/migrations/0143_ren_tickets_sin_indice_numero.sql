-- The index of the open days' lines by lottery, number and sign repeats the first columns of
-- ren_tickets_dispo (lottery, number, day, ...), which answers every read by number: ren_tickets
-- holds only the days not closed yet. Each index costs every sale's insert and the day close's delete
-- of every line (about a fifth of that delete at full size), so the repeated one goes.
ALTER TABLE ren_tickets DROP INDEX IF EXISTS ren_tickets_numero;
