-- Each lock row's count of takes, written by its holder after it took the row (b_bloqueo): the next
-- holder compares the count its snapshot sees with the committed one, and so knows whether a writer
-- committed under the row after its snapshot was taken, while it waited.
CREATE TABLE IF NOT EXISTS bloqueos_version (
  clave   VARCHAR(80)     NOT NULL PRIMARY KEY,
  version BIGINT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB;
