-- What the sales history of a closed day is built from, besides its lines and prizes: the owner of
-- every agency and the values of every sub-bank as they stood when the day was first built. With the
-- tree snapshot arbol_dia (migration 0018) they make a rebuild of a past day independent of later
-- changes of parent, of owner, of premia mode or of a sub-bank's rates and factors. A re-settlement
-- that asks for current values writes them here first (db/routines/sales/historia.sql).

-- The agency's owner on the day (historico_ganancias.cod_banca and the roll-up of its sub-banks).
CREATE TABLE IF NOT EXISTS arbol_dia_agencias (
  fecha      DATE        NOT NULL,
  codigo_age VARCHAR(10) NOT NULL,
  codigo_ban VARCHAR(10) NOT NULL,
  PRIMARY KEY (fecha, codigo_age),
  KEY arbol_dia_agencias_banca (fecha, codigo_ban)
) ENGINE=InnoDB;

-- A sub-bank's rates and prize factors per lottery on the day (porcentaje_receptor's columns that the
-- premia modes read: commission, profit share and the factors of mode '2').
CREATE TABLE IF NOT EXISTS valores_rec_dia (
  fecha         DATE          NOT NULL,
  codigo_ban    VARCHAR(10)   NOT NULL,
  codigo_lot    VARCHAR(40)   NOT NULL,
  valor_por     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_por_ter DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_gan     DECIMAL(6,2)  NOT NULL DEFAULT 0,
  valor_tri     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_ter     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_pun     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_arr     DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_apr_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_tri DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_vol_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  valor_esq_ter DECIMAL(14,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (fecha, codigo_ban, codigo_lot)
) ENGINE=InnoDB;

-- The close reads and then deletes one day of ren_tickets; without this it scans the whole table.
ALTER TABLE ren_tickets ADD INDEX IF NOT EXISTS ren_tickets_fecha (fecha);
