-- The settlement's working tables without Aria's transaction log. A crash-safe (TRANSACTIONAL=1) Aria
-- table joins the transaction of every statement that may use it, and Aria takes no savepoint: a late
-- result (b_premiun), which sets aside the one code whose accounts it cannot carry under a savepoint,
-- then failed as a whole. Their rows live only while one settlement runs, so nothing is lost with the
-- log; they stay Aria, locked as a whole for the statement that settles.
ALTER TABLE premios_calculo ENGINE=Aria TRANSACTIONAL=0;
ALTER TABLE premios_pletas ENGINE=Aria TRANSACTIONAL=0;
