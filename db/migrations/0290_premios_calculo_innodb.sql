-- The settlement's working tables in InnoDB, inside the settling transaction like every other table.
-- As non-transactional tables their changes made the rollback of a set-aside's savepoint (a late
-- result whose code's accounts it cannot carry) a statement of the binary log, written inside the
-- settling statement before that statement's rows were closed; a replica's reader stopped there
-- ("Relay log write failure: could not queue event from master"), and replication ended.
-- Settlements take the 'liquidar' row of bloqueos before they use them, one at a time as under the
-- whole-table locks they had (b_pre_cargar, b_pre_liquidar).
ALTER TABLE premios_calculo ENGINE=InnoDB;
ALTER TABLE premios_pletas ENGINE=InnoDB;
ALTER TABLE premios_valores ENGINE=InnoDB;
INSERT IGNORE INTO bloqueos (clave) VALUES ('liquidar');
