-- Group maxima and what their editor reads.
--   maximo_grupo   a triple and a terminal maximum per lottery for one agency group (codigo_Age holds
--                  the group's code, grupos_agencias.grupo). Changed only through maxi_grup_crea,
--                  maxi_grup_copiar and maxi_grup_uno (routines/lotteries/maxi_grup.sql); 0 means no
--                  maximum.
--   MaxRec         one row of caps per sub-bank, the strictest of its own maxima (maximos_receptor)
--                  over the lotteries: the smallest positive tope_tri and tope_ter, as whole numbers
--                  (rounded up, so a positive cap stays positive); 0 when no lottery has a positive
--                  one, which does not limit. A sub-bank console's group maxima stay below them.
--   LisLot         the lotteries of the catalogue in their order (posicion), as the group maxima
--                  editor offers them.
CREATE TABLE IF NOT EXISTS maximo_grupo (
  codigo_Age VARCHAR(20)   NOT NULL,
  codigo_lot VARCHAR(40)   NOT NULL,
  Tope_Tri   DECIMAL(14,4) NOT NULL DEFAULT 0,
  Tope_Ter   DECIMAL(14,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_Age, codigo_lot),
  KEY maximo_grupo_lot (codigo_lot)
) ENGINE=InnoDB;

CREATE OR REPLACE VIEW MaxRec AS
  SELECT codigo_ban,
         CAST(IFNULL(CEILING(MIN(IF(tope_tri > 0, tope_tri, NULL))), 0) AS SIGNED) AS tope_tri,
         CAST(IFNULL(CEILING(MIN(IF(tope_ter > 0, tope_ter, NULL))), 0) AS SIGNED) AS tope_ter
    FROM maximos_receptor
   GROUP BY codigo_ban;

CREATE OR REPLACE VIEW LisLot AS
  SELECT codigo_lot, id, posicion
    FROM loterias_banca2
   ORDER BY posicion, codigo_lot;
