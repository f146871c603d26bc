-- Access rows of the agency list's and the multiple activation's routines: deletion and zones need
-- right 26 (the "Agencias" menu), the state and debt change right 63 ("Activar/Desactivar Multiple").
INSERT INTO b_rutinas_acceso (rutina, acceso, derechos, cuenta) VALUES
  ('b_age_eli',     'consola', '26', ''),
  ('b_age_zon',     'consola', '26', ''),
  ('b_age_cam_est', 'consola', '63', '');
