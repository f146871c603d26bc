-- The animals of the animal lotteries, read by the console at sign-in to label numbers with names.
-- tipo_sorteo is the lottery's sign: the first character of loterias_banca2.signo_lot, a
-- hexadecimal digit '1'..'9', 'A'..'F' ('F' is the two-animal table, whose rows carry a second
-- name). id_animal is the animal's number as text: '0' is the zero animal, '00' the double zero,
-- '1'..'99' the others. The console places each animal by its number, so row order is free.

CREATE TABLE IF NOT EXISTS animalitos (
  tipo_sorteo CHAR(1)      NOT NULL,
  id_animal   VARCHAR(3)   NOT NULL,
  nom_animal  VARCHAR(40)  NOT NULL,
  nom_animal2 VARCHAR(40)  NOT NULL DEFAULT '',
  PRIMARY KEY (tipo_sorteo, id_animal)
) ENGINE=InnoDB;
