-- A line's id is taken from the sequence ren_tickets_id by the line tables' insert triggers, with the
-- definer's rights (db/routines/prizes/lineas.sql), no longer by the column's default: a default
-- NEXT VALUE FOR needs the writer's own INSERT right on the sequence, and with that right a writer can
-- also set the sequence back (INSERT INTO the sequence, SETVAL) and have it give an id again. The
-- default becomes 0, "no id sent"; the four tables of the lines' one definition keep it alike (a
-- partition passes between them whole).
ALTER TABLE ren_tickets ALTER COLUMN id_ren SET DEFAULT 0;
ALTER TABLE historico_ren_tickets ALTER COLUMN id_ren SET DEFAULT 0;
ALTER TABLE ren_tickets_cierre ALTER COLUMN id_ren SET DEFAULT 0;
ALTER TABLE ren_tickets_aparte ALTER COLUMN id_ren SET DEFAULT 0;
