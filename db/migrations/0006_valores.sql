-- Commissions, limits and prize values per owner and lottery: an agency's (porcentaje_agencia), a
-- sub-bank's (porcentaje_receptor, whose codigo_age holds the sub-bank's code) and a sub-bank's maxima
-- (maximos_receptor, no state). The thirteen value columns are the same in all three and in this order:
--   valor_por, valor_por_ter, valor_gan      whole percentages 0..100 (triples, terminals, profit share)
--   tope_tri, tope_ter                       limits for triples and terminals
--   valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter,
--   valor_esq_ter                            prize factors
-- tope_4cf is the four-digit limit the availability of a number reads. estado_lot 'A' means the
-- lottery is active for the owner, 'D' inactive. The rows change only through the value writers
-- (routines/lotteries/); a maximum of 0 means no cap.
CREATE TABLE IF NOT EXISTS porcentaje_agencia (
  codigo_age    VARCHAR(10)   NOT NULL,
  codigo_lot    VARCHAR(40)   NOT NULL,
  estado_lot    CHAR(1)       NOT NULL DEFAULT 'D',
  valor_por     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_por_ter DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_gan     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  tope_tri      DECIMAL(14,4) NOT NULL DEFAULT 0,
  tope_ter      DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_tri     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_ter     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_pun     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_arr     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_apr_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_esq_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  tope_4cf      DECIMAL(14,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_age, codigo_lot),
  KEY porcentaje_agencia_lot (codigo_lot),
  CONSTRAINT porcentaje_agencia_estado CHECK (estado_lot IN ('A', 'D'))
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS porcentaje_receptor (
  codigo_age    VARCHAR(10)   NOT NULL,
  codigo_lot    VARCHAR(40)   NOT NULL,
  estado_lot    CHAR(1)       NOT NULL DEFAULT 'D',
  valor_por     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_por_ter DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_gan     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  tope_tri      DECIMAL(14,4) NOT NULL DEFAULT 0,
  tope_ter      DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_tri     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_ter     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_pun     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_arr     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_apr_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_esq_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  tope_4cf      DECIMAL(14,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_age, codigo_lot),
  KEY porcentaje_receptor_lot (codigo_lot),
  CONSTRAINT porcentaje_receptor_estado CHECK (estado_lot IN ('A', 'D'))
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS maximos_receptor (
  codigo_ban    VARCHAR(10)   NOT NULL,
  codigo_lot    VARCHAR(40)   NOT NULL,
  valor_por     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_por_ter DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_gan     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  tope_tri      DECIMAL(14,4) NOT NULL DEFAULT 0,
  tope_ter      DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_tri     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_ter     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_pun     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_arr     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_apr_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_esq_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_ban, codigo_lot),
  KEY maximos_receptor_lot (codigo_lot)
) ENGINE=InnoDB;
