-- The prize rows of a date range for "Premios por Fecha":
--
--   bl_premios_fecha(producto, loteria, receptor, agencia, grupo, desde, hasta, orden, banca, usuario,
--                    token) -> fecha, receptor, age, nom, ticket, loteria, numero, monto, pre, fact, tipo
--
--   producto  "Todos", or the product (lote_producto) of the row's lottery
--   loteria   "TODAS", or the lottery code
--   receptor  "TODOS" (or empty): the caller's whole sub-tree; a sub-bank code: that sub-bank's whole
--             sub-tree. Either way the agency's owner decides, as esmiag does.
--   agencia   "TODAS", or one agency code
--   grupo     "Todos", or a group the agency belongs to (b_cualgrupo)
--   desde, hasta  'yyyymmdd' or 'yyyy-mm-dd'
--   orden     the console sends "orden"; rows come by date, sub-bank, agency, ticket and lottery
--
-- receptor is the prize row's codigo_ban (the owner when it was settled), pre its valor_pre, fact and
-- tipo the factor and play kind the settlement stored. The caller needs right 8. The sub-bank and the
-- agency are checked against the caller's own sub-tree, whatever the console sends: a code outside it
-- is refused (SQLSTATE '45000'), never answered with the other sub-tree's rows.
DELIMITER $$

CREATE OR REPLACE PROCEDURE bl_premios_fecha(IN p_producto TEXT, IN p_loteria TEXT, IN p_receptor TEXT,
                                             IN p_agencia TEXT, IN p_grupo TEXT, IN p_desde TEXT,
                                             IN p_hasta TEXT, IN p_orden TEXT, IN p_banca TEXT,
                                             IN p_usuario TEXT, IN p_token TEXT)
  READS SQL DATA
BEGIN
  DECLARE v_texto TEXT DEFAULT LEFT(CONCAT_WS(' ', 'bl_premios_fecha', p_producto, p_loteria, p_receptor,
                                              p_agencia, p_grupo, p_desde, p_hasta), 1000);
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE v_prod VARCHAR(40) DEFAULT TRIM(IFNULL(p_producto, ''));
  DECLARE v_lot VARCHAR(40) DEFAULT TRIM(IFNULL(p_loteria, ''));
  DECLARE v_rece VARCHAR(10) DEFAULT LEFT(TRIM(IFNULL(p_receptor, '')), 10);
  DECLARE v_age VARCHAR(10) DEFAULT LEFT(TRIM(IFNULL(p_agencia, '')), 10);
  DECLARE v_grupo VARCHAR(20) DEFAULT LEFT(TRIM(IFNULL(p_grupo, '')), 20);
  DECLARE v_desde, v_hasta DATE;
  DECLARE v_dueno VARCHAR(10);
  DECLARE v_alcance VARCHAR(10);

  CALL b_sesion_exige('bl_premios_fecha', 8);
  IF v_rece = 'TODOS' THEN
    SET v_rece = '';
  END IF;
  IF v_age = 'TODAS' THEN
    SET v_age = '';
  END IF;
  SET v_err = b_identidad(p_usuario, p_banca, p_token, v_rece, 8);
  IF v_err = '' AND v_age <> '' THEN
    -- An agency is checked through its owner; an unknown code as itself, so a sub-bank console
    -- cannot probe codes of other networks either.
    SET v_dueno = NULLIF(cualbanca(v_age), '');
    SET v_err = b_identidad(p_usuario, p_banca, p_token, IFNULL(v_dueno, v_age), 0);
  END IF;
  IF v_err = '' THEN
    SET v_desde = b_renta_fecha(p_desde), v_hasta = b_renta_fecha(p_hasta);
    IF v_desde IS NULL OR v_hasta IS NULL THEN
      SET v_err = 'Las fechas de la consulta no son validas';
    END IF;
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(p_banca, p_usuario, v_texto, v_err);
  END IF;
  -- Whose sub-tree: the chosen sub-bank's, else the caller's ('' at the head bank: everything).
  SET v_alcance = IF(v_rece <> '', v_rece, IF(p_banca = '0001', '', LEFT(p_banca, 10)));
  IF v_alcance = '0001' THEN
    SET v_alcance = '';
  END IF;

  -- The lottery and the agency are compared through STRCMP, not "=": the server keeps, from one call
  -- of a procedure to the next, that a column equal to a variable is a constant and drops it from the
  -- ORDER BY, so a call for one lottery would leave the next call's lines of a ticket unsorted.
  SELECT p.fecha, p.codigo_ban AS receptor, p.codigo_age AS age, IFNULL(a.nombre_age, '') AS nom,
         p.nro_ticket AS ticket, p.cod_loteria AS loteria, p.numero, p.monto, p.valor_pre AS pre,
         p.factor AS fact, p.tipo
    FROM premios_agencia p
    LEFT JOIN agencias_banca a ON a.codigo_age = p.codigo_age
    LEFT JOIN loterias_banca2 l ON l.codigo_lot = p.cod_loteria
   WHERE p.fecha BETWEEN v_desde AND v_hasta
     AND (v_lot IN ('', 'TODAS') OR STRCMP(p.cod_loteria, v_lot) = 0)
     AND (v_prod IN ('', 'Todos') OR l.producto = v_prod)
     AND (v_age = '' OR STRCMP(p.codigo_age, v_age) = 0)
     AND (v_grupo IN ('', 'Todos') OR b_cualgrupo(p.codigo_age, v_grupo) = 'SI')
     AND (v_alcance = '' OR EXISTS (SELECT 1 FROM arbol_rec r
                                     WHERE r.codigo = a.codigo_ban AND r.ancestro = v_alcance))
   ORDER BY p.fecha, p.codigo_ban, p.codigo_age, p.nro_ticket, p.cod_loteria, p.id_premio;
END$$

DELIMITER ;
