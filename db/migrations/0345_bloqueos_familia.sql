-- The row of every code's accounts as one family ('acc:'): a writer that takes every code's 'acc:' row
-- counts its take there, and a writer of one code compares that count too (b_bloqueo). The row exists
-- from the start, so that no writer's read of it locks a gap of the table.
INSERT IGNORE INTO bloqueos (clave) VALUES ('acc:');
INSERT IGNORE INTO bloqueos_version (clave, version) VALUES ('acc:', 0);
