-- Questions about the sales network that the console's statements ask, and the scope check of the
-- value writers. Text answers are declared ascii ('SI'/'NO') or utf8mb4_unicode_ci, the collation of
-- the tables and of every client connection (see arbol.sql).
--
--   b_rec_age_dir(code)           1 when the receiver may own agencies directly (option 1 of
--                                 datos_banca.encargado_ban is '1'), else 0 (unknown code too)
--   CualNombreCobrador(code)      the collector's names and surnames, '' when unknown
--   cualcobra(agency)             the code of the agency's collector (cobrador_age), '' when unknown
--   b_cualgrupo(agency, group)    'SI' when the agency belongs to the group, else 'NO'
-- Internal:
--   b_banca_alcance(code, bank)   1 when this connection's session may write the values of code (an
--                                 agency or a sub-bank) given bank as the console sends it: the
--                                 super-user text (cfg_banca 'superusu_texto') for a super user, or
--                                 the session's own bank with code in its sub-tree; else 0
DELIMITER $$

CREATE OR REPLACE FUNCTION b_rec_age_dir(p_codigo TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT LEFT(encargado_ban, 1) = '1' FROM datos_banca WHERE codigo_ban = p_codigo), 0);
END$$

CREATE OR REPLACE FUNCTION CualNombreCobrador(p_codigo TEXT) RETURNS VARCHAR(201) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT TRIM(CONCAT(nombres_cob, ' ', apellidos_cob)) FROM cobrador_banca WHERE codigo_cob = p_codigo), '');
END$$

CREATE OR REPLACE FUNCTION cualcobra(p_agencia TEXT) RETURNS VARCHAR(10) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT cobrador_age FROM agencias_banca WHERE codigo_age = p_agencia), '');
END$$

-- Membership of ordinary groups and of limit groups alike is this one text, agencias_banca.grupo: a
-- leading "/" and each group code followed by "/" ("/01/07/"). The group is searched with its
-- slashes, so "1" is not found in "/11/"; like every code, a trailing blank of the group is ignored.
CREATE OR REPLACE FUNCTION b_cualgrupo(p_agencia TEXT, p_grupo TEXT) RETURNS VARCHAR(2) CHARSET ascii
  READS SQL DATA
BEGIN
  IF IFNULL(p_grupo, '') = '' THEN
    RETURN 'NO';
  END IF;
  RETURN IF(EXISTS (SELECT 1 FROM agencias_banca
                     WHERE codigo_age = p_agencia AND LOCATE(CONCAT('/', RTRIM(p_grupo), '/'), grupo) > 0), 'SI', 'NO');
END$$

-- A code that names both an agency and a sub-bank is reached only when both lie in scope.
CREATE OR REPLACE FUNCTION b_banca_alcance(p_codigo TEXT, p_banca TEXT) RETURNS TINYINT
  READS SQL DATA
BEGIN
  DECLARE v_sesion BIGINT UNSIGNED DEFAULT b_sesion_id();
  DECLARE v_texto VARCHAR(255) DEFAULT IFNULL((SELECT valor FROM cfg_banca WHERE clave = 'superusu_texto'), '');
  DECLARE v_banca VARCHAR(10);
  DECLARE v_nivel VARCHAR(100);
  DECLARE v_agencia, v_receptor TINYINT;
  IF v_sesion IS NULL OR IFNULL(p_codigo, '') = '' OR IFNULL(p_banca, '') = '' THEN
    RETURN 0;
  END IF;
  SELECT s.codigo_ban, u.nivel_ban INTO v_banca, v_nivel
    FROM b_sesiones s
    JOIN usuarios_banca u ON u.codigo_ban = s.codigo_ban AND u.usuario_ban = s.usuario
    JOIN datos_banca b ON b.codigo_ban = s.codigo_ban
   WHERE s.id = v_sesion AND u.estado_user = 'A' AND b.estado_ban = 'A';
  IF v_nivel IS NULL THEN
    RETURN 0;
  END IF;
  -- The super-user text is a setting, not a code: it must be sent exactly as configured.
  IF v_texto <> '' AND BINARY p_banca = BINARY v_texto THEN
    RETURN SUBSTRING(v_nivel, 99, 1) = '1';
  END IF;
  IF p_banca <> v_banca THEN
    RETURN 0;
  END IF;
  SET v_agencia = EXISTS (SELECT 1 FROM agencias_banca WHERE codigo_age = p_codigo);
  SET v_receptor = EXISTS (SELECT 1 FROM datos_banca WHERE codigo_ban = p_codigo);
  IF NOT v_agencia AND NOT v_receptor THEN
    RETURN 0;
  END IF;
  RETURN (NOT v_agencia OR esmiag(p_codigo, p_banca) = 'SI') AND (NOT v_receptor OR b_subarbol(p_codigo, p_banca));
END$$

DELIMITER ;
