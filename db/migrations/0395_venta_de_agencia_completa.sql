-- Every agency has its terminals' sales lock from its making on (a trigger makes the row now): the
-- agencies made since the table came get theirs here.
INSERT IGNORE INTO venta_agencia (cod_agencia) SELECT codigo_age FROM agencias_banca;
