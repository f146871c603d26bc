-- The lines an import leaves out of its batch, until the closing of their day.
--
-- acordada 1: a line the console marked (its amount does not read, its code is unknown or outside
-- the tree) and the user agreed to leave out; the closing audits each one, one row a line, so the
-- full list is read in the audit whatever the summary names. acordada 0: a line the server refused
-- (his_sistemas_pro_lote); a closing refuses a batch holding one whose code the user did not agree
-- to leave out. The start of an import drops the session's rows of its day, as it drops its batch.
CREATE TABLE IF NOT EXISTS sistemas_lote_fuera (
  id          BIGINT UNSIGNED  NOT NULL AUTO_INCREMENT PRIMARY KEY,
  sesion      BIGINT UNSIGNED  NOT NULL,
  id_sistema  INT UNSIGNED     NOT NULL,
  fecha       DATE             NOT NULL,
  banca       VARCHAR(10)      NOT NULL,
  cod_2       VARCHAR(30)      NOT NULL,
  fila        INT UNSIGNED     NULL,          -- the line's row in the file; NULL for a server's refusal
  motivo      VARCHAR(300)     NOT NULL DEFAULT '',
  acordada    TINYINT UNSIGNED NOT NULL,
  recibido    DATETIME         NOT NULL,
  KEY sistemas_lote_fuera_lote (sesion, id_sistema, fecha, banca, cod_2),
  KEY sistemas_lote_fuera_recibido (recibido)
) ENGINE=InnoDB;
