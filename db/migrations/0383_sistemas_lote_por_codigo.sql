-- A batch's line is keyed by its code as well as its alternate code. A closing that keeps a code's row of
-- the day (its line set aside, or a dropped row whose removal would leave the code without room) puts
-- that row back into the batch; when the system's alternate code of that row now names another code,
-- whose line the batch holds, the two stand side by side instead of one taking the other's place. An
-- import still replaces a line sent again by its alternate code (it deletes by cod_2 first).
ALTER TABLE sistemas_lote DROP PRIMARY KEY, ADD PRIMARY KEY (sesion, id_sistema, fecha, banca, cod_2, clase, cod_agencia);
