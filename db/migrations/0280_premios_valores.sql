-- The settlement's value rows: for each sub-bank and lottery its winning lines name, the row that
-- applies to it (valores_rec_vigentes), resolved once a settlement. Joined by key, where the view
-- itself, a window over every sub-bank's chain, was joined once a winning line. Like
-- premios_calculo: Aria without its transaction log (0270), one connection's rows under its id, emptied by
-- the settlement that wrote them.
CREATE TABLE IF NOT EXISTS premios_valores (
  conexion      BIGINT UNSIGNED NOT NULL,
  codigo_ban    VARCHAR(10)   NOT NULL,
  codigo_lot    VARCHAR(40)   NOT NULL,
  valor_tri     DECIMAL(14,4),
  valor_ter     DECIMAL(14,4),
  valor_pun     DECIMAL(14,4),
  valor_arr     DECIMAL(14,4),
  valor_apr_tri DECIMAL(14,4),
  valor_vol_tri DECIMAL(14,4),
  valor_vol_ter DECIMAL(14,4),
  valor_esq_ter DECIMAL(14,4),
  PRIMARY KEY (conexion, codigo_ban, codigo_lot)
) ENGINE=Aria TRANSACTIONAL=0;
