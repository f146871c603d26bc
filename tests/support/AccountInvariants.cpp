/*
 * Runs each account invariant as one SQL query against the test database and returns the offending
 * keys as Rows, so an empty result means the invariant holds. Every query over day rows unions an
 * agency half, tagged 'A' and read from the plain tables, with a sub-bank half, tagged 'R' and
 * read from the _rec tables. Each sorts by tag, then key, so results compare stably. breaches runs
 * the six checks in turn and merges their rows under each invariant's name.
 */
#include "tests/support/AccountInvariants.h"

namespace gvb::test::account {

Rows identityBreaches(TestDb& db) {
    // The sub-bank half leaves varios out of the sum. A row fails if either equation is off, and
    // it is still listed only once when both fail.
    return db.rows(
        "SELECT 'A', cod_agencia, fecha FROM historico_pendiente WHERE por <> vb - vn OR saldo <> pendiente + util_dia + "
        "cargos + prestamos + ajustes + varios - pagos UNION ALL SELECT 'R', cod_agencia, fecha FROM "
        "historico_pendiente_rec WHERE por <> vb - vn OR saldo <> pendiente + util_dia + cargos + prestamos + ajustes - "
        "pagos ORDER BY 1, 2, 3");
}

Rows carryBreaches(TestDb& db) {
    // LAG over the rows of one cod_agencia, ordered by fecha, gives the previous row's saldo, and
    // IFNULL turns the first row's missing predecessor into 0. For example, saldo 100 on the 12th
    // requires pendiente 100 on the next row.
    return db.rows(
        "SELECT 'A', cod_agencia, fecha FROM (SELECT cod_agencia, fecha, pendiente, IFNULL(LAG(saldo) OVER (PARTITION BY "
        "cod_agencia ORDER BY fecha), 0) AS antes FROM historico_pendiente) x WHERE pendiente <> antes UNION ALL "
        "SELECT 'R', cod_agencia, fecha FROM (SELECT cod_agencia, fecha, pendiente, IFNULL(LAG(saldo) OVER (PARTITION BY "
        "cod_agencia ORDER BY fecha), 0) AS antes FROM historico_pendiente_rec) x WHERE pendiente <> antes ORDER BY 1, 2, 3");
}

Rows telescopeBreaches(TestDb& db) {
    // For each code, the balance from b_ult_pen_age at MIN(fecha) plus the summed daily change
    // must equal the balance on the day after MAX(fecha). For example, a start of 50 with changes
    // of +10 and -5 must give 55.
    return db.rows(
        "SELECT 'A', cod_agencia FROM historico_pendiente GROUP BY cod_agencia HAVING b_ult_pen_age(MIN(fecha), "
        "cod_agencia) + SUM(saldo - pendiente) <> b_ult_pen_age(MAX(fecha) + INTERVAL 1 DAY, cod_agencia) UNION ALL "
        "SELECT 'R', cod_agencia FROM historico_pendiente_rec GROUP BY cod_agencia HAVING b_ult_pen_rec(MIN(fecha), "
        "cod_agencia) + SUM(saldo - pendiente) <> b_ult_pen_rec(MAX(fecha) + INTERVAL 1 DAY, cod_agencia) ORDER BY 1, 2");
}

Rows sourceBreaches(TestDb& db) {
    // Each source is summed per code and day before the LEFT JOIN, so several movements on one day
    // do not multiply rows, and IFNULL makes a day with no source count as 0. Loan collections are
    // keyed by prestamos.cod and split by tipo 'A' or 'R'. The sub-bank half compares ajustes
    // alone and requires cargos to be 0.
    return db.rows(
        "SELECT 'A', h.cod_agencia, h.fecha FROM historico_pendiente h "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(brutas) vb, SUM(netas) vn, SUM(premios) pr, SUM(utilidad) u FROM "
        "historico_ganancias GROUP BY 1, 2) g ON g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM pagos_envios GROUP BY 1, 2) p ON p.cod_agencia = "
        "h.cod_agencia AND p.fecha = h.fecha "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM cargos_varios GROUP BY 1, 2) c ON c.cod_agencia = "
        "h.cod_agencia AND c.fecha = h.fecha "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM cargos_fijos_apl GROUP BY 1, 2) f ON f.cod_agencia = "
        "h.cod_agencia AND f.fecha = h.fecha "
        "LEFT JOIN (SELECT p2.cod, c2.fecha, SUM(c2.monto) m FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = "
        "c2.id_prestamo WHERE p2.tipo = 'A' GROUP BY 1, 2) l ON l.cod = h.cod_agencia AND l.fecha = h.fecha "
        "WHERE h.pagos <> IFNULL(p.m, 0) OR h.ajustes + h.varios <> IFNULL(c.m, 0) OR h.cargos <> IFNULL(f.m, 0) OR "
        "h.prestamos <> IFNULL(l.m, 0) OR h.vb <> IFNULL(g.vb, 0) OR h.vn <> IFNULL(g.vn, 0) OR h.premios <> "
        "IFNULL(g.pr, 0) OR h.util_dia <> IFNULL(g.u, 0) "
        "UNION ALL SELECT 'R', h.cod_agencia, h.fecha FROM historico_pendiente_rec h "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(brutas) vb, SUM(netas) vn, SUM(premios) pr, SUM(utilidad) u FROM "
        "historico_ganancias_rec GROUP BY 1, 2) g ON g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM pagos_envios_rec GROUP BY 1, 2) p ON p.cod_agencia = "
        "h.cod_agencia AND p.fecha = h.fecha "
        "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM cargos_varios_rec GROUP BY 1, 2) c ON c.cod_agencia = "
        "h.cod_agencia AND c.fecha = h.fecha "
        "LEFT JOIN (SELECT p2.cod, c2.fecha, SUM(c2.monto) m FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = "
        "c2.id_prestamo WHERE p2.tipo = 'R' GROUP BY 1, 2) l ON l.cod = h.cod_agencia AND l.fecha = h.fecha "
        "WHERE h.pagos <> IFNULL(p.m, 0) OR h.ajustes <> IFNULL(c.m, 0) OR h.cargos <> 0 OR h.prestamos <> IFNULL(l.m, 0) "
        "OR h.vb <> IFNULL(g.vb, 0) OR h.vn <> IFNULL(g.vn, 0) OR h.premios <> IFNULL(g.pr, 0) OR h.util_dia <> "
        "IFNULL(g.u, 0) ORDER BY 1, 2, 3");
}

Rows loanBreaches(TestDb& db) {
    // The 'saldo' rows pad the third column with '' so both halves of the UNION have the same
    // shape. Weekday and instalment are tested only for collections after IFNULL(modificado,
    // fecha). Bit WEEKDAY of mask must be set, with Monday as bit 0, so mask 5 allows Monday and
    // Wednesday.
    return db.rows(
        "SELECT 'saldo', p.id, '' FROM prestamos p LEFT JOIN (SELECT id_prestamo, SUM(monto) m FROM prestamos_cobros "
        "GROUP BY 1) c ON c.id_prestamo = p.id WHERE p.monto - IFNULL(c.m, 0) < 0 UNION ALL "
        "SELECT 'cobro', c.id_prestamo, c.fecha FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo "
        "WHERE c.fecha <= p.fecha OR c.monto <= 0 OR (c.fecha > IFNULL(p.modificado, p.fecha) AND "
        "(p.mask & (1 << WEEKDAY(c.fecha)) = 0 OR c.monto > p.abono)) ORDER BY 1, 2, 3");
}

Rows fixedChargeBreaches(TestDb& db) {
    // The inner join lists only postings whose charge exists in desc_cargos_fijos. Each posting
    // must match its charge's amount and agency, and fall after the charge's date on a day whose
    // mask bit is set.
    return db.rows(
        "SELECT a.id_cargo, a.fecha FROM cargos_fijos_apl a JOIN desc_cargos_fijos d ON d.id = a.id_cargo "
        "WHERE a.fecha <= d.fecha OR d.mask & (1 << WEEKDAY(a.fecha)) = 0 OR d.estado <> 'A' OR a.monto <> d.monto "
        "OR a.cod_agencia <> d.cod_agencia ORDER BY 1, 2");
}

Rows breaches(TestDb& db) {
    Rows out;
    // The fixed order I10 to I15 sets the order of the merged output. Rows keep their own widths,
    // so identity rows get four columns and telescope rows three.
    const std::pair<const char*, Rows (*)(TestDb&)> all[] = {
        {"I10", identityBreaches}, {"I11", carryBreaches}, {"I12", telescopeBreaches},
        {"I13", sourceBreaches},   {"I14", loanBreaches},  {"I15", fixedChargeBreaches}};
    for (const auto& [name, check] : all)
        for (Rows r = check(db); auto& row : r) {
            row.insert(row.begin(), name);
            out.push_back(row);
        }
    return out;
}

}  // namespace gvb::test::account
