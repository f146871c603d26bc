-- The draw index of the open days' lines carries the line's kind last: the settlement reads a draw's
-- lines of some kinds only (the pletas of a whole product, a few in a hundred of its lines), and
-- through this index it reads just those instead of every valid line of every lottery of the product.
ALTER TABLE ren_tickets
  DROP INDEX IF EXISTS ren_tickets_loteria,
  ADD INDEX ren_tickets_loteria (cod_loteria, fecha, anulado, valida, tipo);
