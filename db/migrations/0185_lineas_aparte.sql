-- ren_tickets_aparte: where a partition of the history waits, whole, while it is split (the
-- history's partition around a day to be closed, when a history loaded in bulk or partitioned in
-- one piece holds other days there: db/routines/sales/particiones.sql, b_lineas_apartar). It has the
-- line tables' one definition, unpartitioned, as ren_tickets_cierre has.
CREATE TABLE IF NOT EXISTS ren_tickets_aparte LIKE ren_tickets_cierre;
