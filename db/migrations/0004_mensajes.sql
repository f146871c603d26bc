-- Messages the agencies' sales terminals show between fecha1 and fecha2: one row per message and
-- agency, posted by Bmensa and deleted by Borramen (routines/network/). cod_banca is the sub-bank the
-- message was posted under, or 'TT' when it was posted for every sub-bank; cod_agencia the agency, or
-- 'TT' for every agency of cod_banca. tipo 'R' recurrent, '1' once; estatus is the terminals' own.
CREATE TABLE IF NOT EXISTS mensajes (
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod_banca   VARCHAR(10)  NOT NULL,
  cod_agencia VARCHAR(10)  NOT NULL,
  fecha1      DATE         NOT NULL,
  fecha2      DATE         NOT NULL,
  mensaje     VARCHAR(150) NOT NULL DEFAULT '',
  tipo        CHAR(1)      NOT NULL DEFAULT 'R',
  estatus     VARCHAR(10)  NOT NULL DEFAULT '0',
  KEY mensajes_banca (cod_banca, cod_agencia),
  KEY mensajes_agencia (cod_agencia, fecha2)
) ENGINE=InnoDB;
