-- What the posting of an other system's row released of the code's retention (queda): NULL when its
-- posting released nothing (not the code's release day when it was posted), else the amount, 0 included.
-- A release counts the queda of the code's rows after its last row that released, up to and including
-- its own day: so each retention is released once, whatever the order in which the days were closed
-- or deleted and whichever release weekday held when each was closed.
ALTER TABLE historico_sistemas_age ADD COLUMN IF NOT EXISTS liberado DECIMAL(14,2) NULL DEFAULT NULL;
ALTER TABLE historico_sistemas_rec ADD COLUMN IF NOT EXISTS liberado DECIMAL(14,2) NULL DEFAULT NULL;

-- The rows posted before this column: those on their code's release day released what their posting
-- left out of utilidad_total + queda (0 for a row without a posting). Only rows not yet marked.
UPDATE historico_sistemas_age h
  JOIN porcentaje_sistemas_age p ON p.ide_sistema = h.id_sistema AND p.cod_agencia = h.cod_agencia
  LEFT JOIN cargos_varios c ON c.id = h.id_cargo
   SET h.liberado = IF(c.id IS NULL, 0, h.utilidad_total + h.queda - c.monto)
 WHERE h.liberado IS NULL
   AND ((p.dia_queda BETWEEN 1 AND 7 AND DAYOFWEEK(h.fecha) = p.dia_queda)
        OR (p.dia_queda = 8 AND h.fecha = LAST_DAY(h.fecha)));
UPDATE historico_sistemas_rec h
  JOIN porcentaje_sistemas_rec p ON p.ide_sistema = h.id_sistema AND p.cod_agencia = h.cod_agencia
  LEFT JOIN cargos_varios_rec c ON c.id = h.id_cargo
   SET h.liberado = IF(c.id IS NULL, 0, h.utilidad_total + h.queda - c.monto)
 WHERE h.liberado IS NULL
   AND ((p.dia_queda BETWEEN 1 AND 7 AND DAYOFWEEK(h.fecha) = p.dia_queda)
        OR (p.dia_queda = 8 AND h.fecha = LAST_DAY(h.fecha)));
