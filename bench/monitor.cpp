// The live monitor's refresh: one call of bl_monitoreo_linea ("Todos", "Abiertas", every sign, every
// kind of number, minimum 0, at most 1000 rows) on a console connection signed in as the staff sign
// in, with every row read, against the floor: one hand-written aggregate over the same lines of today
// (valid, neither the line nor its ticket annulled, a plain number's play, of the open lotteries given
// as a literal list worked out before the timing) with the largest play of each group found in the
// same pass, its ticket and agency read for the rows shown. Goal: at most twice the floor. Again for
// the sub-bank whose sub-tree holds closest to 200 agencies: the routine gets its code, the floor
// those agencies as a literal list. Both members must answer the same rows, every column.
// The absolute time of one refresh is printed beside the monitor's 30-second period. The whole bank
// reads today's running totals; today's scan of the lines (the same call inside a transaction, where
// it cannot fold) is measured beside it as a third pair, and the first fold of the deltas the data's
// sales left is timed once.
//
// "Abiertas" selects the lotteries still open now; the data is written with the bank's closing
// hours, so when most of today's lotteries have closed by the time this runs, today's closing hour of
// every lottery that plays today is set to 23:59 for the run and put back afterwards (kept meanwhile
// in bench_monitor_horas, and put back at the next start should a run be cut short).
//   bench/run makes the data;  bench_monitor [runs] [database] [json]   (5 runs, gvb_bench)
#include "bench/Console.h"
#include "bench/DbBench.h"

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows monitorRows(DbBench& b, gvb::db::Connection& c, const std::string& sql) {
    std::vector<gvb::db::ResultSet> rs;
    if (!c.execute(sql, &rs)) b.die(c.lastError().message + "\n  in: " + sql.substr(0, 400));
    Rows out;
    for (const auto& r : rs) {
        if (r.columns.empty()) continue;
        for (const auto& row : r.rows) {
            std::vector<std::string> v;
            for (const auto& cell : row) v.push_back(cell ? *cell : std::string("NULL"));
            out.push_back(std::move(v));
        }
    }
    return out;
}

// The rows of both members compared column by column; the first difference is printed.
bool monitorSame(const Rows& ours, const Rows& floor, const char* what) {
    if (ours.size() != floor.size()) {
        std::printf("%s: ours %zu rows, floor %zu rows\n", what, ours.size(), floor.size());
        return false;
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == floor[i]) continue;
        std::printf("%s: row %zu differs:\n  ours ", what, i);
        for (const auto& c : ours[i]) std::printf(" %s |", c.c_str());
        std::printf("\n  floor");
        for (const auto& c : floor[i]) std::printf(" %s |", c.c_str());
        std::printf("\n");
        return false;
    }
    return !ours.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_monitor.json";
    DbBench b("bench_monitor");
    b.connect(database);
    auto q = [&](const std::string& v) { return b.q(v); };

    const std::string today = b.value("SELECT hoy()");
    const long long todayLines = b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = hoy()");
    if (todayLines == 0) b.die("no lines of today (" + today + ") in ren_tickets: bench/run writes them on the day it runs");

    // "Abiertas": today's lotteries kept open for the run.
    gvb::bench::OpenToday hours(b);
    auto openSql = [] { return gvb::bench::OpenToday::openSql(); };
    long long open = hours.openBefore();
    const std::string hoursNote = hours.note();
    auto openLotteries = [&](long long* count) {
        std::vector<gvb::db::ResultSet> found;
        b.must(openSql(), &found);
        std::string list;
        *count = 0;
        for (const auto& r : found)
            for (const auto& row : r.rows) {
                list += (list.empty() ? "" : ", ") + q(*row[0]);
                ++*count;
            }
        return list;
    };
    const std::string openList = openLotteries(&open);
    std::vector<gvb::db::ResultSet> rs;
    if (openList.empty()) {
        hours.restore();
        b.die("no lottery is open today");
    }
    const long long openLines = b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = hoy() AND cod_loteria IN (" +
                                         openList + ")");

    // The sub-bank whose sub-tree holds closest to 200 agencies, and those agencies.
    rs.clear();
    b.must("SELECT r.ancestro, COUNT(*) AS n FROM arbol_rec r JOIN agencias_banca a ON a.codigo_ban = r.codigo "
           "GROUP BY r.ancestro ORDER BY ABS(COUNT(*) - 200), r.ancestro LIMIT 1", &rs);
    if (rs.empty() || rs[0].rows.empty()) b.die("no sub-bank with agencies");
    const std::string subBank = *rs[0].rows[0][0], subAgencies = *rs[0].rows[0][1];
    rs.clear();
    b.must("SELECT a.codigo_age FROM arbol_rec r JOIN agencias_banca a ON a.codigo_ban = r.codigo WHERE r.ancestro = " +
           q(subBank) + " ORDER BY a.codigo_age", &rs);
    std::string agencyList;
    for (const auto& r : rs)
        for (const auto& row : r.rows) agencyList += (agencyList.empty() ? "" : ", ") + q(*row[0]);
    const long long subLines = b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = hoy() AND cod_loteria IN (" +
                                        openList + ") AND cod_agencia IN (" + agencyList + ")");

    std::printf("today %s: %lld lines; %lld lotteries open with %lld lines (%s); sub-bank %s: %s agencies, %lld lines\n",
                today.c_str(), todayLines, open, openLines, hoursNote.c_str(), subBank.c_str(), subAgencies.c_str(),
                subLines);

    // The console, signed in on its own account.
    const gvb::bench::ConsoleLogin who = gvb::bench::prepareConsole(b);
    gvb::db::Connection console;
    if (!console.connect(b.params("console", database))) b.die(console.lastError().message);
    if (const std::string fault = gvb::bench::signIn(console, who); !fault.empty()) b.die(fault);

    auto call = [&](const std::string& receptor) {
        return "CALL bl_monitoreo_linea(" + console.quote(receptor) + ", 'Abiertas', 'T', 'Todos', '0', '1000', " +
               console.quote(who.bank) + ", " + console.quote(who.user) + ", " + console.quote(who.token) + ")";
    };
    // The floor: one pass over the lines aggregates each group and, in the same pass, its largest
    // line, the first written on a tie (the largest of monto * 10^20 - id_ren: id_ren stays below
    // 10^20); the ticket and agency of that line are read for the rows shown only.
    auto floorSql = [&](const std::string& agencies) {
        return "SELECT g.cod_loteria, LEFT(l.signo_lot, 1) AS sorte, g.signo, g.numero, CAST(g.mt AS DECIMAL(20,2)) AS mt, "
               "g.cuenta, CAST(g.maxm AS DECIMAL(14,2)) AS maxm, CAST(ROUND(g.mt / g.cuenta, 2) AS DECIMAL(20,2)) AS av, "
               "CAST(ROUND((g.cuenta * g.m2 - g.mt * g.mt) / (g.cuenta * g.cuenta), 4) AS DECIMAL(24,4)) AS var, "
               "x.nro_ticket, x.cod_agencia, x.fecha, IFNULL(a.nombre_age, '') AS nombre "
               "FROM (SELECT r.cod_loteria, r.numero, r.signo, SUM(r.monto) AS mt, COUNT(*) AS cuenta, MAX(r.monto) AS maxm, "
               "  SUM(r.monto * r.monto) AS m2, MAX(r.monto * 100000000000000000000 - r.id_ren) AS llave "
               "  FROM ren_tickets r JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket "
               "   AND t.anulado = 'N' "
               "  WHERE r.fecha = " + q(today) + " AND r.cod_loteria IN (" + openList + ") AND r.anulado = 'N' "
               "   AND r.valida = 1 AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15)" +
               (agencies.empty() ? std::string() : " AND r.cod_agencia IN (" + agencies + ")") +
               "  GROUP BY r.cod_loteria, r.numero, r.signo HAVING SUM(r.monto) > 0 "
               "  ORDER BY mt DESC, r.cod_loteria, r.numero, r.signo LIMIT 1000) g "
               "JOIN loterias_banca2 l ON l.codigo_lot = g.cod_loteria "
               "JOIN ren_tickets x ON x.id_ren = CAST(g.maxm * 100000000000000000000 - g.llave AS UNSIGNED) "
               "LEFT JOIN agencias_banca a ON a.codigo_age = x.cod_agencia "
               "ORDER BY g.mt DESC, g.cod_loteria, g.numero, g.signo";
    };

    std::vector<Figure> figures;
    auto measureOne = [&](const std::string& name, const std::string& receptor, const std::string& agencies,
                          const std::string& lines) {
        const std::string ourSql = call(receptor), floorText = floorSql(agencies);
        const Rows a = monitorRows(b, console, ourSql), f = monitorRows(b, console, floorText);
        const bool same = monitorSame(a, f, name.c_str());
        std::printf("%s: %zu rows\n", name.c_str(), a.size());
        const auto pair = gvb::bench::measurePair(
            runs, [] {}, [&] { monitorRows(b, console, ourSql); }, [&] { monitorRows(b, console, floorText); });
        char note[160];
        std::snprintf(note, sizeof note, "%s lines, %zu rows; one refresh %.3f s of its 30 s period",
                      lines.c_str(), a.size(), gvb::bench::median(pair.ours));
        Figure fig{name, gvb::bench::median(pair.ours), gvb::bench::median(pair.floor), pair.ratio(), 2.0, same, note};
        gvb::bench::printFigure(fig);
        figures.push_back(fig);
    };
    // The deltas the data's sales left are folded by the first refresh of the whole bank.
    const long long pending = b.number("SELECT COUNT(*) FROM mon_delta");
    const double firstFold = gvb::bench::measure([&] { b.must("CALL b_monitoreo_plegar()"); }).wall;
    std::printf("first fold: %lld deltas in %.3f s\n", pending, firstFold);
    measureOne("monitor refresh, whole bank", "Todos", "", std::to_string(openLines));
    {
        // The whole bank's refresh from the running totals beside today's scan of the lines: the same
        // call inside a transaction of the caller, where the routine cannot fold and sums the lines.
        const std::string ourSql = call("Todos");
        auto scan = [&] {
            if (!console.execute("START TRANSACTION")) b.die(console.lastError().message);
            Rows r = monitorRows(b, console, ourSql);
            if (!console.execute("COMMIT")) b.die(console.lastError().message);
            return r;
        };
        const bool same = monitorSame(monitorRows(b, console, ourSql), scan(), "totals against the scan");
        const auto pair = gvb::bench::measurePair(
            runs, [] {}, [&] { monitorRows(b, console, ourSql); }, [&] { scan(); });
        char note[200];
        std::snprintf(note, sizeof note, "%lld lines; totals %.4f s against 0.3 s, scan %.3f s (floor column)", openLines,
                      gvb::bench::median(pair.ours), gvb::bench::median(pair.floor));
        Figure fig{"monitor refresh, whole bank: totals against today's scan", gvb::bench::median(pair.ours),
                   gvb::bench::median(pair.floor), pair.ratio(), 0.0, same, note};
        gvb::bench::printFigure(fig);
        figures.push_back(fig);
    }
    measureOne("monitor refresh, sub-bank " + subBank, subBank, agencyList, std::to_string(subLines));

    // A lottery that closed while the pairs ran leaves the floor's literal list stale: the figures are void.
    long long openAfter = 0;
    if (openLotteries(&openAfter) != openList)
        for (auto& f : figures) {
            f.sameRows = false;
            f.note += "; a lottery closed during the run";
            gvb::bench::printFigure(f);
        }
    hours.restore();
    gvb::bench::writeFigures(jsonPath, "monitor", figures,
                             {{"database", database},
                              {"today", today},
                              {"lines_today", std::to_string(todayLines)},
                              {"open_lotteries", std::to_string(open)},
                              {"lines_open", std::to_string(openLines)},
                              {"hours", hoursNote},
                              {"sub_bank", subBank},
                              {"sub_bank_agencies", subAgencies},
                              {"sub_bank_lines", std::to_string(subLines)},
                              {"runs", std::to_string(runs)}});
    bool ok = true;
    for (const auto& x : figures) ok = ok && x.met();
    return ok ? 0 : 3;
}
