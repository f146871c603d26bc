-- Rows left behind by deletions of sub-banks, agencies, groups and collectors made before those
-- deletions removed everything of their own: a code created again would inherit them (blocked numbers,
-- limits, passwords, authorised devices, consoles, vendors, messages). Each statement removes only rows
-- whose owner no longer exists; the codes that name no single owner stay ('0001' is a datos_banca row;
-- 'TT' every sub-bank or agency of a message; '' and the shared consoles' 'rrrr' of an installation).
-- The history keeps its codes. Running it again removes nothing more.

-- Of sub-banks.
DELETE t FROM tapados2 t LEFT JOIN datos_banca b ON b.codigo_ban = t.cod_banca WHERE b.codigo_ban IS NULL;
DELETE t FROM b_topes_dinamicos t LEFT JOIN datos_banca b ON b.codigo_ban = t.cod_banca WHERE b.codigo_ban IS NULL;
DELETE t FROM porcentaje_receptor t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_age WHERE b.codigo_ban IS NULL;
DELETE t FROM maximos_receptor t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban WHERE b.codigo_ban IS NULL;
DELETE t FROM usuarios_banca t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban WHERE b.codigo_ban IS NULL;
DELETE c FROM b_sesion_conexiones c JOIN b_sesiones t ON t.id = c.sesion
  LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban WHERE b.codigo_ban IS NULL;
DELETE t FROM b_sesiones t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban WHERE b.codigo_ban IS NULL;
DELETE c FROM b_cel_usu_claves c JOIN b_cel_usu u ON u.usuario = c.usuario
  LEFT JOIN datos_banca b ON b.codigo_ban = u.identificador WHERE b.codigo_ban IS NULL;
DELETE c FROM b_celulares c JOIN b_cel_usu u ON u.usuario = c.usuario
  LEFT JOIN datos_banca b ON b.codigo_ban = u.identificador WHERE b.codigo_ban IS NULL;
DELETE t FROM b_cel_usu t LEFT JOIN datos_banca b ON b.codigo_ban = t.identificador WHERE b.codigo_ban IS NULL;
DELETE t FROM instalaciones t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban
  WHERE b.codigo_ban IS NULL AND t.codigo_ban NOT IN ('', 'rrrr');
DELETE t FROM b_receptores t LEFT JOIN datos_banca b ON b.codigo_ban = t.cod_receptor WHERE b.codigo_ban IS NULL;
DELETE t FROM b_mensajes t LEFT JOIN datos_banca b ON b.codigo_ban = t.cod_agencia
  WHERE b.codigo_ban IS NULL AND t.cod_agencia <> 'TT';
DELETE t FROM b_mensajes_vistos t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban WHERE b.codigo_ban IS NULL;
DELETE t FROM banco_cuenta t LEFT JOIN datos_banca b ON b.codigo_ban = t.cod_banca WHERE b.codigo_ban IS NULL;
DELETE t FROM grupos_agencias t LEFT JOIN datos_banca b ON b.codigo_ban = t.banca
  WHERE b.codigo_ban IS NULL AND NOT EXISTS (SELECT 1 FROM agencias_banca a WHERE INSTR(a.grupo, CONCAT('/', t.grupo, '/')) > 0);
DELETE t FROM cobrador_banca t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban
  WHERE b.codigo_ban IS NULL AND NOT EXISTS (SELECT 1 FROM agencias_banca a WHERE a.cobrador_age = t.codigo_cob);
DELETE t FROM ruta_cobrador t LEFT JOIN datos_banca b ON b.codigo_ban = t.codigo_ban WHERE b.codigo_ban IS NULL;

-- Of groups.
DELETE t FROM grupo_tope t LEFT JOIN grupos_agencias g ON g.grupo = t.cod_grupo WHERE g.grupo IS NULL;
DELETE t FROM maximo_grupo t LEFT JOIN grupos_agencias g ON g.grupo = t.codigo_Age WHERE g.grupo IS NULL;

-- Of collectors.
DELETE t FROM cobrador_claves t LEFT JOIN cobrador_banca c ON c.codigo_cob = t.codigo_cob WHERE c.codigo_cob IS NULL;
DELETE t FROM cobrador_dispositivos t LEFT JOIN cobrador_banca c ON c.codigo_cob = t.codigo_cob WHERE c.codigo_cob IS NULL;
DELETE t FROM ruta_cobrador t LEFT JOIN cobrador_banca c ON c.codigo_cob = t.codigo_cob WHERE c.codigo_cob IS NULL;

-- Of agencies.
DELETE t FROM usuarios_agencia_claves t LEFT JOIN agencias_banca a ON a.codigo_age = t.codigo_age WHERE a.codigo_age IS NULL;
DELETE t FROM usuarios_agencia t LEFT JOIN agencias_banca a ON a.codigo_age = t.codigo_age WHERE a.codigo_age IS NULL;
DELETE t FROM seriales_age t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia WHERE a.codigo_age IS NULL;
DELETE t FROM seriales_app t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia WHERE a.codigo_age IS NULL;
DELETE t FROM seriales_maq t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia WHERE a.codigo_age IS NULL;
DELETE t FROM age_conexiones t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia WHERE a.codigo_age IS NULL;
DELETE t FROM porcentaje_agencia t LEFT JOIN agencias_banca a ON a.codigo_age = t.codigo_age WHERE a.codigo_age IS NULL;
DELETE t FROM datos_vendedores t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia WHERE a.codigo_age IS NULL;
DELETE t FROM age_horarios t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia WHERE a.codigo_age IS NULL;

-- Messages: those posted under a sub-bank that is gone, or addressed to an agency that is gone.
DELETE t FROM mensajes t LEFT JOIN datos_banca b ON b.codigo_ban = t.cod_banca
  WHERE b.codigo_ban IS NULL AND t.cod_banca <> 'TT';
DELETE t FROM mensajes t LEFT JOIN agencias_banca a ON a.codigo_age = t.cod_agencia
  WHERE a.codigo_age IS NULL AND t.cod_agencia <> 'TT';
