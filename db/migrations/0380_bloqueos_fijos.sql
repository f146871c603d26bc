-- The lock rows of a fixed name (a turn every writer of one kind takes: the loans', the close's, the
-- settlement's, the monitor's) exist from the start. A row made by its first writer is inserted under a
-- lock on the gap at the table's end: two first writers at once deadlock there instead of one waiting
-- for the other.
INSERT IGNORE INTO bloqueos (clave) VALUES ('cierre'), ('liquidar'), ('monitoreo'), ('prestamos');
