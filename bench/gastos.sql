-- The benchmarks' bank gets its expenses: ten banks (the head bank and the first nine sub-banks by
-- code) with a concept tree of their own each (eight groupings of two sub-groupings of three final
-- concepts, and two final concepts at the top: 74 concepts), and the last thirty days' expenses as
-- the expense routines leave them: each on a final concept of its bank, in bolivars (one in ten in
-- dollars), pending, conciliated or voided, and one in a hundred reversed by a row with the negated
-- amount that names it. The head bank books 3,000 expenses in the month, every other bank 300.
-- Written once: a bank that holds a concept gets none (bench/run runs it after the data is built,
-- and again on kept data that has none).
START TRANSACTION;

CREATE TEMPORARY TABLE bench_gastos_bancas ENGINE=MEMORY AS
SELECT codigo_ban, ROW_NUMBER() OVER (ORDER BY codigo_ban <> '0001', codigo_ban) AS b,
       IF(codigo_ban = '0001', 3000, 300) AS gastos
  FROM datos_banca
 WHERE NOT EXISTS (SELECT 1 FROM gastos_concepto)
 ORDER BY codigo_ban <> '0001', codigo_ban
 LIMIT 10;

-- The concepts: groupings t = 1..8 (id b*100+t), the two final ones at the top (b*100+9, b*100+10),
-- the sub-groupings s = 0..1 of each (b*100+10+t*2+s) and their final ones f = 0..2
-- (b*100+30+((t-1)*2+s)*3+f).
INSERT INTO gastos_concepto (id, descripcion, banca, id_pad, tipo)
WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 47)
SELECT x.b * 100 + n.i + 1, CONCAT('Grupo ', n.i + 1), x.codigo_ban, 0, '0'
  FROM bench_gastos_bancas x JOIN n ON n.i < 8
UNION ALL
SELECT x.b * 100 + 9 + n.i, ELT(n.i + 1, 'Multas', 'Donaciones'), x.codigo_ban, 0, '1'
  FROM bench_gastos_bancas x JOIN n ON n.i < 2
UNION ALL
SELECT x.b * 100 + 12 + n.i, CONCAT('Grupo ', n.i DIV 2 + 1, '.', n.i % 2 + 1), x.codigo_ban, x.b * 100 + n.i DIV 2 + 1, '0'
  FROM bench_gastos_bancas x JOIN n ON n.i < 16
UNION ALL
SELECT x.b * 100 + 30 + n.i, CONCAT('Gasto ', n.i DIV 6 + 1, '.', n.i DIV 3 % 2 + 1, '.', n.i % 3 + 1), x.codigo_ban,
       x.b * 100 + 12 + n.i DIV 3, '1'
  FROM bench_gastos_bancas x JOIN n;

-- The expenses: the k-th of a bank on its final concept k mod 50, on day k mod 30 before today.
INSERT INTO gastosgene (fecha, fechah, descripcion, monto, tip_gas, est, fecha_est, codigo_ban, gasto_data)
WITH d (i) AS (SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
               UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9),
     k (i) AS (SELECT a.i + 10 * b.i + 100 * c.i + 1000 * e.i FROM d a, d b, d c, d e)
SELECT hoy() - INTERVAL k.i % 30 DAY, TIMESTAMP(hoy() - INTERVAL k.i % 30 DAY, SEC_TO_TIME(28800 + k.i * 37 % 36000)),
       CONCAT('Gasto de prueba ', k.i + 1), ROUND(50 + k.i * 37 % 900 + k.i % 4 * 0.25, 2),
       x.b * 100 + IF(k.i % 50 < 48, 30 + k.i % 50, 9 + k.i % 50 - 48),
       ELT(k.i % 3 + 1, 'P', 'C', 'V'), IF(k.i % 3 = 0, NULL, hoy() - INTERVAL k.i % 30 DIV 2 DAY), x.codigo_ban,
       IF(k.i % 10 = 0, '{"moneda" : "USD" }', '{"moneda" : "BS" }')
  FROM bench_gastos_bancas x JOIN k ON k.i < x.gastos;

-- One in a hundred reversed, as b_gasto_carga records a reversal.
INSERT INTO gastosgene (fecha, fechah, descripcion, monto, tip_gas, est, fecha_est, codigo_ban, gasto_data, id_revierte)
SELECT g.fecha, g.fechah + INTERVAL 1 HOUR, CONCAT('Revertir Gasto : ', g.id), -g.monto, g.tip_gas, 'P', NULL, g.codigo_ban,
       JSON_OBJECT('moneda', JSON_VALUE(g.gasto_data, '$.moneda'), 'revierte', CAST(g.id AS CHAR)), g.id
  FROM gastosgene g JOIN bench_gastos_bancas x ON x.codigo_ban = g.codigo_ban
 WHERE g.id % 100 = 7;

DROP TEMPORARY TABLE bench_gastos_bancas;
COMMIT;
