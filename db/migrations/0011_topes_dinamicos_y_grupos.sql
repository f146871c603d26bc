-- Dynamic limits and group limits.
--
-- b_topes_dinamicos: a sub-bank's (or, with '0001', the whole bank's) rule that in the last minutes
-- before a lottery closes only a share of the usual limit stays on sale. Written only through
-- b_top_dina_agre and b_top_dina_bor (routines/lotteries/topes_dinamicos.sql).
--
--   cod_banca    the sub-bank code, '0001' the whole bank
--   cod_loteria  the lottery code (codigo_lot)
--   minutos      the window before the closing hour in which the rule acts, 1..1440
--   tipo         'RM' the rule limits the sub-banks, 'AM' the agencies
--   porcentaje   the share of the limit available inside the window, 0..100
--   fecha        the day the rule was written (or last changed)
--   id           the row's key (the list deletes one rule by it)
--
-- A rule is kept once per (cod_banca, cod_loteria, tipo, minutos): writing it again changes its
-- percentage; several windows of one lottery are allowed.
CREATE TABLE IF NOT EXISTS b_topes_dinamicos (
  cod_banca   VARCHAR(10)  NOT NULL,
  cod_loteria VARCHAR(40)  NOT NULL,
  minutos     INT          NOT NULL,
  tipo        VARCHAR(2)   NOT NULL,
  porcentaje  DECIMAL(6,2) NOT NULL DEFAULT 0,
  fecha       DATE         NOT NULL,
  id          INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  UNIQUE KEY b_topes_dinamicos_regla (cod_banca, cod_loteria, tipo, minutos),
  KEY b_topes_dinamicos_loteria (cod_loteria, tipo)
) ENGINE=InnoDB;

-- grupo_tope: the limits of a limit group (grupos_agencias.grupo) on one lottery, shared by the
-- agencies whose groups text names the group. Written only through b_tope_grupo_mod.
--
--   cod_grupo    the group code
--   cod_loteria  the lottery code (codigo_lot)
--   tipo         'G'
--   tope_ter     the amount the group's agencies may sell together on one terminal (two digits or
--                fewer); 0 does not limit
--   tope_tri     the same for one triple (three digits); 0 does not limit
--   minutos      the window before the closing hour in which the limits act; 0 all day
--   veces_tri    how many lines of one triple the group may sell; 0 no count
--   veces_ter    the same for one terminal
CREATE TABLE IF NOT EXISTS grupo_tope (
  cod_grupo   VARCHAR(20)   NOT NULL,
  cod_loteria VARCHAR(40)   NOT NULL,
  tipo        VARCHAR(2)    NOT NULL DEFAULT 'G',
  tope_tri    DECIMAL(14,2) NOT NULL DEFAULT 0,
  tope_ter    DECIMAL(14,2) NOT NULL DEFAULT 0,
  minutos     INT           NOT NULL DEFAULT 0,
  veces_tri   INT           NOT NULL DEFAULT 0,
  veces_ter   INT           NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_grupo, cod_loteria),
  KEY grupo_tope_loteria (cod_loteria)
) ENGINE=InnoDB;
