/*
 * Each invariant is one SQL query run through TestDb::rows that selects the rows breaking it, so
 * an empty result means the invariant holds and a non-empty one names the offending day, sub-bank
 * or agency, and lottery. The agency rows in historico_ganancias are checked against the ticket
 * lines, the prize rows and their own stored rates. The sub-bank rows in historico_ganancias_rec
 * are checked against their direct children, their own agencies, or every agency below them
 * through arbol_rec. kKids is shared by the margin and conservation checks, which both need each
 * sub-bank's direct children summed. The queries only read, so they can run in any order.
 */
#include "tests/support/HistoryInvariants.h"

#include <string>

namespace gvb::test::history {

namespace {

// What each sub-bank's direct children (child sub-banks and own agencies) add up to, joined as k to
// the sub-bank rows r.
const std::string kKids =
    "(SELECT fecha, cod_loteria, p, SUM(cc) AS cc, SUM(pp) AS pp, SUM(gg) AS gg, SUM(uu) AS uu FROM ("
    " SELECT fecha, cod_loteria, cod_padre AS p, brutas - netas AS cc, premios AS pp, netas - premios - utilidad AS gg,"
    " utilidad AS uu FROM historico_ganancias_rec UNION ALL SELECT fecha, cod_loteria, cod_banca, brutas - netas,"
    " premios, netas - premios - utilidad, utilidad FROM historico_ganancias) z GROUP BY 1, 2, 3) k"
    " ON k.fecha = r.fecha AND k.cod_loteria = r.cod_loteria AND k.p = r.cod_agencia";

}  // namespace

// A line counts only when both the line and its ticket have anulado 'N', and current and historic
// lines are pooled. The LEFT JOINs with IFNULL(..., 0) mean a row with no counted lines or prizes
// must carry 0. For example, with brutas 100, brutas_ter 20, pct_tri 12 and pct_ter 10, netas must
// be 100 - ROUND(80*12/100 + 20*10/100, 2) = 88.40. The second branch looks only at
// historico_ren_tickets.
Rows agencyBreaches(TestDb& db) {
    return db.rows(
        "SELECT h.fecha, h.cod_agencia, h.cod_loteria FROM historico_ganancias h "
        "LEFT JOIN (SELECT r.fecha, r.cod_agencia, r.cod_loteria, SUM(r.monto) AS s FROM "
        "  (SELECT fecha, cod_agencia, nro_ticket, cod_loteria, monto, anulado FROM ren_tickets UNION ALL "
        "   SELECT fecha, cod_agencia, nro_ticket, cod_loteria, monto, anulado FROM historico_ren_tickets) r "
        "  JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket "
        "  WHERE r.anulado = 'N' AND t.anulado = 'N' GROUP BY 1, 2, 3) l "
        "  ON l.fecha = h.fecha AND l.cod_agencia = h.cod_agencia AND l.cod_loteria = h.cod_loteria "
        "LEFT JOIN (SELECT fecha, codigo_age, cod_loteria, SUM(valor_pre) AS s FROM premios_agencia GROUP BY 1, 2, 3) p "
        "  ON p.fecha = h.fecha AND p.codigo_age = h.cod_agencia AND p.cod_loteria = h.cod_loteria "
        "WHERE h.brutas <> IFNULL(l.s, 0) OR h.premios <> IFNULL(p.s, 0) OR h.brutas_ter < 0 "
        "   OR h.brutas_ter > h.brutas OR h.b2 + h.b3 + h.b4 > h.brutas "
        "   OR h.netas <> h.brutas - ROUND((h.brutas - h.brutas_ter) * h.pct_tri / 100 + h.brutas_ter * h.pct_ter / 100, 2) "
        "   OR h.utilidad + ROUND((h.netas - h.premios) * h.pct_gan / 100, 2) <> h.netas - h.premios "
        "UNION ALL "
        // A counted (day, agency, lottery) without its row.
        "SELECT r.fecha, r.cod_agencia, r.cod_loteria FROM historico_ren_tickets r "
        "JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket "
        "WHERE r.anulado = 'N' AND t.anulado = 'N' AND NOT EXISTS (SELECT 1 FROM historico_ganancias h "
        "  WHERE h.fecha = r.fecha AND h.cod_agencia = r.cod_agencia AND h.cod_loteria = r.cod_loteria)");
}

// Sales and terminal sales are compared with the child sub-bank rows plus the own agency rows,
// each wrapped in IFNULL. A sub-bank row with neither must therefore hold 0.
Rows rollUpBreaches(TestDb& db) {
    const std::string children =
        "FROM historico_ganancias_rec c WHERE c.fecha = r.fecha AND c.cod_loteria = r.cod_loteria "
        "AND c.cod_padre = r.cod_agencia";
    const std::string own = "FROM historico_ganancias a WHERE a.fecha = r.fecha AND a.cod_loteria = r.cod_loteria "
                            "AND a.cod_banca = r.cod_agencia";
    // Agencies of the whole sub-tree: any agency whose bank has r's code as an ancestro in
    // arbol_rec. The comparisons that use this have no IFNULL, so when no such agency exists SUM
    // gives NULL and the row is not flagged by them.
    const std::string tree = "FROM historico_ganancias a WHERE a.fecha = r.fecha AND a.cod_loteria = r.cod_loteria "
                             "AND a.cod_banca IN (SELECT codigo FROM arbol_rec WHERE ancestro = r.cod_agencia)";
    // Prizes are checked only for modes 0, 1 and 3, and commission (brutas - netas) only for modes
    // 0 and 3. Rows of any other mode are checked on sales alone.
    return db.rows("SELECT r.fecha, r.cod_agencia, r.cod_loteria, r.modo FROM historico_ganancias_rec r WHERE "
                   "r.brutas <> IFNULL((SELECT SUM(c.brutas) " + children + "), 0) + IFNULL((SELECT SUM(a.brutas) " +
                   own + "), 0) OR r.brutas_ter <> IFNULL((SELECT SUM(c.brutas_ter) " + children +
                   "), 0) + IFNULL((SELECT SUM(a.brutas_ter) " + own + "), 0) OR (r.modo IN ('0', '1', '3') AND "
                   "r.premios <> (SELECT SUM(a.premios) " + tree + ")) OR (r.modo IN ('0', '3') AND "
                   "r.brutas - r.netas <> (SELECT SUM(a.brutas - a.netas) " + tree + "))");
}

// The first level is the set of rows with cod_padre ''. A day and lottery with agency sales but no
// first-level row gets a NULL sum, so HAVING is not true and the pair is not listed.
Rows headTotalBreaches(TestDb& db) {
    return db.rows("SELECT fecha, cod_loteria FROM historico_ganancias h GROUP BY fecha, cod_loteria "
                   "HAVING SUM(brutas) <> (SELECT SUM(brutas) FROM historico_ganancias_rec r WHERE r.fecha = h.fecha "
                   "AND r.cod_loteria = h.cod_loteria AND r.cod_padre = '')");
}

// The inner join with kKids skips any sub-bank row whose day and lottery has no direct children.
// The identity says the children's utilidad minus r's own equals r's commission, prize and share
// amounts, each less its children's.
Rows marginBreaches(TestDb& db) {
    return db.rows("SELECT r.fecha, r.cod_agencia, r.cod_loteria FROM historico_ganancias_rec r JOIN " + kKids +
                   " WHERE k.uu - r.utilidad <> ((r.brutas - r.netas) - k.cc) + (r.premios - k.pp) "
                   "+ ((r.netas - r.premios - r.utilidad) - k.gg) OR (r.modo = '0' AND r.utilidad <> (SELECT "
                   "SUM(a.utilidad) FROM historico_ganancias a WHERE a.fecha = r.fecha AND a.cod_loteria = r.cod_loteria "
                   "AND a.cod_banca IN (SELECT codigo FROM arbol_rec WHERE ancestro = r.cod_agencia)))");
}

// With made 100, shares 60, summed margins 15 and head gain 25, the identity holds, since 60 + 15
// + 25 = 100. A day without sub-bank rows drops out of the inner join and is never checked.
Rows conservationBreaches(TestDb& db) {
    return db.rows("SELECT h.fecha, h.cod_loteria FROM (SELECT fecha, cod_loteria, SUM(netas - premios) AS made, "
                   "SUM(netas - premios - utilidad) AS shares FROM historico_ganancias GROUP BY 1, 2) h "
                   "JOIN (SELECT r.fecha, r.cod_loteria, SUM(k.uu - r.utilidad) AS margins, "
                   "SUM(IF(r.cod_padre = '', r.utilidad, 0)) AS head FROM historico_ganancias_rec r JOIN " + kKids +
                   " GROUP BY 1, 2) m ON m.fecha = h.fecha AND m.cod_loteria = h.cod_loteria "
                   "WHERE h.made <> h.shares + m.margins + m.head");
}

}  // namespace gvb::test::history
