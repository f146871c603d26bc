-- The audit of the lines an import leaves out, prepared before its closing: his_sistemas_fuera_auditar
-- moves a batch's agreed lines (sistemas_lote_fuera, acordada 1) here in a transaction of its own, each
-- line already written as its audit reads, so that the closing writes one row of auditoria and ties
-- the prepared lines to it (id_auditoria) instead of writing and deleting 200,000 rows while it holds
-- every code's accounts. A preparation no closing took (id_auditoria NULL) is shown nowhere: the start
-- of an import, a refused closing and a new preparation of the same batch remove it (its lines go with
-- it), and one older than a day goes with the old batches.
CREATE TABLE IF NOT EXISTS sistemas_fuera_auditoria (
  id            BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  sesion        BIGINT UNSIGNED NOT NULL,
  id_sistema    INT UNSIGNED    NOT NULL,
  fecha         DATE            NOT NULL,
  banca         VARCHAR(10)     NOT NULL,
  lineas        INT UNSIGNED    NOT NULL,
  preparada     DATETIME        NOT NULL,
  id_auditoria  BIGINT UNSIGNED NULL,
  KEY sistemas_fuera_auditoria_lote (sesion, id_sistema, fecha, banca, id_auditoria),
  KEY sistemas_fuera_auditoria_banca (banca, fecha, id_auditoria),
  UNIQUE KEY sistemas_fuera_auditoria_id (id_auditoria),
  KEY sistemas_fuera_auditoria_preparada (preparada)
) ENGINE=InnoDB;

-- Each prepared line: n its place in the closing's list (the file's order), cod_2 and fila as the line
-- was left out (a closing's check of refused lines reads cod_2), operacion as the audit reads it.
CREATE TABLE IF NOT EXISTS sistemas_fuera_auditoria_lineas (
  id_preparada  BIGINT UNSIGNED NOT NULL,
  n             INT UNSIGNED    NOT NULL,
  cod_2         VARCHAR(30)     NOT NULL,
  fila          INT UNSIGNED    NULL,
  id_fuera      BIGINT UNSIGNED NOT NULL,
  operacion     VARCHAR(1000)   NOT NULL,
  PRIMARY KEY (id_preparada, n),
  KEY sistemas_fuera_auditoria_lineas_cod (id_preparada, cod_2),
  CONSTRAINT sistemas_fuera_auditoria_lineas_de FOREIGN KEY (id_preparada) REFERENCES sistemas_fuera_auditoria (id)
    ON DELETE CASCADE
) ENGINE=InnoDB;

-- The audit as an auditor reads it: every row of auditoria (n 0) and, after each closing's row, its
-- lines (n 1, 2, ...) with that row's date, hour, origin, bank and user: those written with the
-- closing (auditoria_lineas) and those prepared before it and tied to it.
CREATE OR REPLACE VIEW auditoria_completa AS
  SELECT a.id, CAST(0 AS UNSIGNED) AS n, a.fecha, a.hora, a.iporigen, a.banca, a.usuario, a.operacion FROM auditoria a
  UNION ALL
  SELECT a.id, l.n, a.fecha, a.hora, a.iporigen, a.banca, a.usuario, l.operacion
    FROM auditoria_lineas l JOIN auditoria a ON a.id = l.id_auditoria
  UNION ALL
  SELECT a.id, l.n, a.fecha, a.hora, a.iporigen, a.banca, a.usuario, l.operacion
    FROM sistemas_fuera_auditoria p JOIN auditoria a ON a.id = p.id_auditoria
    JOIN sistemas_fuera_auditoria_lineas l ON l.id_preparada = p.id;
