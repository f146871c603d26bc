-- Numbered migrations (db/migrations/NNNN_<what>.sql): every change to a table made after the first
-- schema is one such file, applied once, in number order, by scripts/dbctl load (and by the test
-- harness), and recorded here, so an existing bank's database is brought up to date without losing a
-- row. A migration is written so that running it again would be harmless (ADD COLUMN IF NOT EXISTS,
-- CREATE TABLE IF NOT EXISTS), because DDL cannot be rolled back if a load stops half-way.
CREATE TABLE IF NOT EXISTS b_migraciones (
  numero   INT UNSIGNED NOT NULL PRIMARY KEY,
  nombre   VARCHAR(200) NOT NULL,
  aplicada DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;
