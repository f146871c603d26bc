-- b_age_eli(code): removes an agency, in one transaction, with every row that is only its own, so that
-- an agency created later with the same code starts empty: its users (and their keys), its devices
-- (seriales_age, seriales_app, seriales_maq, age_conexiones), its value rows, its other systems'
-- parameters, its vendors (datos_vendedores), the terminal messages addressed to it (mensajes), its
-- users' operation hours (age_horarios), its terminals' sales lock (venta_agencia) and its all-zero account day rows. The history (sales, prizes,
-- the day's snapshots, the device combinations made, the audit trail) keeps the code on purpose. Only
-- the head bank deletes agencies. Refused, changing nothing: an unknown code, a sub-bank console, an
-- agency with non-annulled lines today (ren_tickets) or a ticket of today not annulled (a sold ticket
-- whose lines are annulled or not sent yet), an agency with sales history, movements or a
-- balance (acc_con_historia).
DELIMITER $$

CREATE OR REPLACE PROCEDURE b_age_eli(IN p_codigo TEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_banca VARCHAR(10);
  DECLARE v_usuario VARCHAR(30);
  DECLARE v_codigo VARCHAR(10);
  DECLARE v_texto TEXT DEFAULT CONCAT('b_age_eli ', IFNULL(p_codigo, ''));
  DECLARE v_err VARCHAR(200) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  CALL b_sesion_exige('b_age_eli', 26);
  SET v_banca = b_sesion_banca(), v_usuario = b_sesion_usuario();
  START TRANSACTION;
  -- The agency's sales lock first, as the terminals' rules take it: a sale in flight ends before this
  -- reads the agency and its lines (then it finds the sale), never in a deadlock with it.
  SET v_codigo = (SELECT cod_agencia FROM venta_agencia WHERE cod_agencia = TRIM(IFNULL(p_codigo, '')) FOR UPDATE);
  SET v_codigo = (SELECT codigo_age FROM agencias_banca WHERE codigo_age = TRIM(IFNULL(p_codigo, '')) FOR UPDATE);
  IF v_banca <> '0001' THEN
    SET v_err = 'Solo la banca principal elimina agencias';
  ELSEIF v_codigo IS NULL THEN
    SET v_err = 'La agencia no existe';
  ELSEIF EXISTS (SELECT 1 FROM ren_tickets WHERE cod_agencia = v_codigo AND anulado = 'N')
         OR EXISTS (SELECT 1 FROM tickets WHERE cod_agencia = v_codigo AND anulado <> 'S' AND fecha >= hoy()) THEN
    SET v_err = 'Tiene jugada para el dia de hoy y no podra ser eliminado...';
  ELSEIF acc_con_historia('A', v_codigo) THEN
    SET v_err = 'La agencia tiene historia o saldo en su cuenta y no puede ser eliminada';
  END IF;
  IF v_err <> '' THEN
    CALL b_rechazo(v_banca, v_usuario, v_texto, v_err);
  END IF;
  DELETE FROM usuarios_agencia_claves WHERE codigo_age = v_codigo;
  DELETE FROM usuarios_agencia WHERE codigo_age = v_codigo;
  DELETE FROM seriales_age WHERE cod_agencia = v_codigo;
  DELETE FROM seriales_app WHERE cod_agencia = v_codigo;
  DELETE FROM seriales_maq WHERE cod_agencia = v_codigo;
  DELETE FROM age_conexiones WHERE cod_agencia = v_codigo;
  DELETE FROM datos_vendedores WHERE cod_agencia = v_codigo;
  DELETE FROM mensajes WHERE cod_agencia = v_codigo;
  DELETE FROM age_horarios WHERE cod_agencia = v_codigo;
  DELETE FROM porcentaje_agencia WHERE codigo_age = v_codigo;
  DELETE FROM porcentaje_sistemas_age WHERE cod_agencia = v_codigo;
  DELETE FROM historico_pendiente WHERE cod_agencia = v_codigo;
  DELETE FROM venta_agencia WHERE cod_agencia = v_codigo;
  DELETE FROM agencias_banca WHERE codigo_age = v_codigo;
  CALL b_auditar('', v_banca, v_usuario, v_texto);
  COMMIT;
END$$

DELIMITER ;
