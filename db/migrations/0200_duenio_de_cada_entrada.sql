-- Who owns each entry that moves an account: an entry is changed or deleted only by the bank that made it
-- or by a bank above that one.
--
-- The bank that entered each fixed charge. Those made before: the bank of the audit row that recorded
-- the charge, else the head office.
ALTER TABLE desc_cargos_fijos ADD COLUMN IF NOT EXISTS banca VARCHAR(10) NOT NULL DEFAULT '0001' AFTER fecha;
UPDATE desc_cargos_fijos c
  JOIN (SELECT CAST(SUBSTRING_INDEX(operacion, ' id=', -1) AS UNSIGNED) AS id, MAX(banca) AS banca
          FROM auditoria
         WHERE operacion LIKE 'AgrCarAge %' AND operacion NOT LIKE '% | RECHAZADO: %'
         GROUP BY 1) a ON a.id = c.id
   SET c.banca = a.banca;

-- The closing bank that owns each row of the other systems' history (imported or rolled up); its
-- postings carry the same bank in cargos_varios(_rec).banca. The rows made before: the latest closing of
-- their system and day by a bank whose tree holds the code, else the head office.
ALTER TABLE historico_sistemas_age ADD COLUMN IF NOT EXISTS banca VARCHAR(10) NOT NULL DEFAULT '0001';
ALTER TABLE historico_sistemas_rec ADD COLUMN IF NOT EXISTS banca VARCHAR(10) NOT NULL DEFAULT '0001';
UPDATE historico_sistemas_age h
   SET h.banca = IFNULL((SELECT c.banca FROM cierres_sistemas c
                          WHERE c.ide_sistema = h.id_sistema AND c.fecha = h.fecha
                            AND (c.banca = '0001' OR EXISTS (SELECT 1 FROM arbol_rec r
                                                              WHERE r.codigo = h.cod_banca AND r.ancestro = c.banca))
                          ORDER BY c.fecha_eje DESC LIMIT 1), '0001')
 WHERE EXISTS (SELECT 1 FROM cierres_sistemas c
                WHERE c.ide_sistema = h.id_sistema AND c.fecha = h.fecha AND c.banca <> '0001');
UPDATE historico_sistemas_rec h
   SET h.banca = IFNULL((SELECT c.banca FROM cierres_sistemas c
                          WHERE c.ide_sistema = h.id_sistema AND c.fecha = h.fecha
                            AND (c.banca = '0001' OR EXISTS (SELECT 1 FROM arbol_rec r
                                                              WHERE r.codigo = h.cod_agencia AND r.ancestro = c.banca))
                          ORDER BY c.fecha_eje DESC LIMIT 1), '0001')
 WHERE EXISTS (SELECT 1 FROM cierres_sistemas c
                WHERE c.ide_sistema = h.id_sistema AND c.fecha = h.fecha AND c.banca <> '0001');
