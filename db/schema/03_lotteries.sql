-- Lotteries and limits.

-- The lottery catalogue, one row per lottery. codigo_lot is the lottery's code and display name;
-- id its short identifier (lists of lotteries sent to routines and the users' lottery sets use it);
-- signo_lot its kind: 'SI' with a zodiac sign, 'NO' without, 'PE' four digits, otherwise an animal
-- lottery whose first character is the sign of its animal table (animalitos.tipo_sorteo).
-- lote_cfg holds one configuration character per position; position 9 = '1' keeps the zero
-- animal in slot 100 (the lottery plays animal 90 too).
CREATE TABLE IF NOT EXISTS loterias_banca2 (
  codigo_lot VARCHAR(40) NOT NULL,
  id         VARCHAR(5)  NOT NULL,
  signo_lot  VARCHAR(2)  NOT NULL DEFAULT 'NO',
  lote_cfg   VARCHAR(20) NOT NULL DEFAULT '',
  estado_lot CHAR(1)     NOT NULL DEFAULT 'A',   -- 'A' active, 'D' inactive
  PRIMARY KEY (codigo_lot),
  UNIQUE KEY loterias_banca2_id (id)
) ENGINE=InnoDB;
