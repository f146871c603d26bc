// The accounts' day rows on the benchmark bank:
//   1. the account steps of a day close (every code's rows of the day and of the days after it,
//      acc_recalc under every 'acc:' row) against one hand-written set-based statement per table that
//      writes the same rows into scratch tables;
//   2. a late result of a closed day (b_pre_cargar, what b_premiun runs after its checks) with its
//      account steps against the same settlement with them left out (acc_recalc_red made a no-op for
//      the run and put back afterwards). Goal: at most 1.5 times. Beside it, the peak memory of the
//      late result's statement (Max_memory_used).
//   bench/run makes the data;  bench_accounts [runs] [database] [json]   (3 runs, gvb_bench)
#include "bench/DbBench.h"

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

// The rows of a code kind from d on, as acc_recalc computes them, in one statement over the sources.
const char* kAgencyRows =
    "INSERT INTO bench_acc_age SELECT x.cod_agencia, x.fecha, x.vb, x.vn, x.vb - x.vn, x.pr, x.u, x.ca, x.pre, x.aj, x.va, "
    "x.pa, IFNULL(b.saldo, 0) + SUM(x.dia) OVER w - x.dia, IFNULL(b.saldo, 0) + SUM(x.dia) OVER w "
    "FROM (SELECT h.cod_agencia, h.fecha, IFNULL(g.vb, 0) AS vb, IFNULL(g.vn, 0) AS vn, IFNULL(g.pr, 0) AS pr, "
    "IFNULL(g.u, 0) AS u, IFNULL(f.m, 0) AS ca, IFNULL(l.m, 0) AS pre, IFNULL(c.aj, 0) AS aj, IFNULL(c.va, 0) AS va, "
    "IFNULL(p.m, 0) AS pa, IFNULL(g.u, 0) + IFNULL(f.m, 0) + IFNULL(l.m, 0) + IFNULL(c.aj, 0) + IFNULL(c.va, 0) - "
    "IFNULL(p.m, 0) AS dia FROM historico_pendiente h "
    "LEFT JOIN (SELECT cod_agencia, fecha, SUM(brutas) vb, SUM(netas) vn, SUM(premios) pr, SUM(utilidad) u FROM "
    "historico_ganancias WHERE fecha >= @d GROUP BY 1, 2) g ON g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha "
    "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM pagos_envios WHERE fecha >= @d GROUP BY 1, 2) p "
    "ON p.cod_agencia = h.cod_agencia AND p.fecha = h.fecha "
    "LEFT JOIN (SELECT v.cod_agencia, v.fecha, SUM(IF(IFNULL(k.es_sist, 0) = 0, v.monto, 0)) aj, "
    "SUM(IF(IFNULL(k.es_sist, 0) > 0, v.monto, 0)) va FROM cargos_varios v LEFT JOIN cargos_concepto k ON "
    "k.id = v.tipo_car WHERE v.fecha >= @d GROUP BY 1, 2) c ON c.cod_agencia = h.cod_agencia AND c.fecha = h.fecha "
    "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM cargos_fijos_apl WHERE fecha >= @d GROUP BY 1, 2) f "
    "ON f.cod_agencia = h.cod_agencia AND f.fecha = h.fecha "
    "LEFT JOIN (SELECT p2.cod, c2.fecha, SUM(c2.monto) m FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = "
    "c2.id_prestamo WHERE c2.fecha >= @d AND p2.tipo = 'A' GROUP BY 1, 2) l ON l.cod = h.cod_agencia AND l.fecha = h.fecha "
    "WHERE h.fecha >= @d) x "
    "LEFT JOIN (SELECT z.cod_agencia, z.saldo FROM historico_pendiente z JOIN (SELECT cod_agencia, MAX(fecha) f FROM "
    "historico_pendiente WHERE fecha < @d GROUP BY 1) m ON m.cod_agencia = z.cod_agencia AND m.f = z.fecha) b "
    "ON b.cod_agencia = x.cod_agencia WINDOW w AS (PARTITION BY x.cod_agencia ORDER BY x.fecha)";

// Same shape as kAgencyRows but over the _rec tables: cargos and varios are written as 0, ajustes
// is the plain sum of cargos_varios_rec without the es_sist split, and loans are those of type
// 'R'. pendiente is the opening saldo plus the running sum of dia before the row, and saldo adds
// the row's own dia. Example: an opening saldo of 100 with dia 10 on d and 5 the day after gives
// (pendiente 100, saldo 110), then (110, 115).
const char* kSubBankRows =
    "INSERT INTO bench_acc_rec SELECT x.cod_agencia, x.fecha, x.vb, x.vn, x.vb - x.vn, x.pr, x.u, 0, x.pre, x.aj, 0, "
    "x.pa, IFNULL(b.saldo, 0) + SUM(x.dia) OVER w - x.dia, IFNULL(b.saldo, 0) + SUM(x.dia) OVER w "
    "FROM (SELECT h.cod_agencia, h.fecha, IFNULL(g.vb, 0) AS vb, IFNULL(g.vn, 0) AS vn, IFNULL(g.pr, 0) AS pr, "
    "IFNULL(g.u, 0) AS u, IFNULL(l.m, 0) AS pre, IFNULL(c.m, 0) AS aj, IFNULL(p.m, 0) AS pa, "
    "IFNULL(g.u, 0) + IFNULL(l.m, 0) + IFNULL(c.m, 0) - IFNULL(p.m, 0) AS dia FROM historico_pendiente_rec h "
    "LEFT JOIN (SELECT cod_agencia, fecha, SUM(brutas) vb, SUM(netas) vn, SUM(premios) pr, SUM(utilidad) u FROM "
    "historico_ganancias_rec WHERE fecha >= @d GROUP BY 1, 2) g ON g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha "
    "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM pagos_envios_rec WHERE fecha >= @d GROUP BY 1, 2) p "
    "ON p.cod_agencia = h.cod_agencia AND p.fecha = h.fecha "
    "LEFT JOIN (SELECT cod_agencia, fecha, SUM(monto) m FROM cargos_varios_rec WHERE fecha >= @d GROUP BY 1, 2) c "
    "ON c.cod_agencia = h.cod_agencia AND c.fecha = h.fecha "
    "LEFT JOIN (SELECT p2.cod, c2.fecha, SUM(c2.monto) m FROM prestamos_cobros c2 JOIN prestamos p2 ON p2.id = "
    "c2.id_prestamo WHERE c2.fecha >= @d AND p2.tipo = 'R' GROUP BY 1, 2) l ON l.cod = h.cod_agencia AND l.fecha = h.fecha "
    "WHERE h.fecha >= @d) x "
    "LEFT JOIN (SELECT z.cod_agencia, z.saldo FROM historico_pendiente_rec z JOIN (SELECT cod_agencia, MAX(fecha) f "
    "FROM historico_pendiente_rec WHERE fecha < @d GROUP BY 1) m ON m.cod_agencia = z.cod_agencia AND m.f = z.fecha) b "
    "ON b.cod_agencia = x.cod_agencia WINDOW w AS (PARTITION BY x.cod_agencia ORDER BY x.fecha)";

// Column order of the scratch tables, reused on both sides of the EXCEPT checks so columns are
// compared by position.
const char* kColumns = "cod_agencia, fecha, vb, vn, por, premios, util_dia, cargos, prestamos, ajustes, varios, pagos, "
                       "pendiente, saldo";

}  // namespace

int main(int argc, char** argv) {
    // A missing, zero or non-numeric run count becomes 1 through max, and with no argument the
    // default is 3 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_accounts.json";
    DbBench b("bench_accounts");
    b.connect(database);

    // D is the latest closed day; both sides below rebuild every row from it onward, and
    // everything before it supplies the opening balances.
    const std::string D = b.value("SELECT MAX(fecha) FROM cierre_dia");
    if (D.empty()) b.die("no closed day (bench/run settles thirty)");
    // d is D as a quoted literal for the statements built here, while @d carries the same day into
    // kAgencyRows and kSubBankRows, so the SET must come before the first floor().
    const std::string d = b.q(D);
    b.must("SET @d = " + d);
    // Counts the day's rows in each history table; the text goes into the first figure's note and
    // the JSON.
    const std::string codes = b.value("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = " + d) + " agencies, " +
                              b.value("SELECT COUNT(*) FROM historico_pendiente_rec WHERE fecha = " + d) + " sub-banks";
    std::printf("day %s: %s\n", D.c_str(), codes.c_str());
    std::vector<Figure> figures;

    // 1. The account steps of the close against the set-based statements.
    for (const char* t : {"bench_acc_age", "bench_acc_rec"})
        b.must(std::string("CREATE TABLE IF NOT EXISTS ") + t + " (cod_agencia VARCHAR(10) NOT NULL, fecha DATE NOT NULL, "
               "vb DECIMAL(14,2), vn DECIMAL(14,2), por DECIMAL(14,2), premios DECIMAL(14,2), util_dia DECIMAL(14,2), "
               "cargos DECIMAL(14,2), prestamos DECIMAL(14,2), ajustes DECIMAL(14,2), varios DECIMAL(14,2), "
               "pagos DECIMAL(14,2), pendiente DECIMAL(14,2), saldo DECIMAL(14,2), PRIMARY KEY (cod_agencia, fecha)) "
               "ENGINE=InnoDB");
    // The scratch tables have a primary key on (cod_agencia, fecha), so the floor's plain INSERTs
    // would fail on duplicates if the previous run's rows were not truncated first.
    auto reset = [&] {
        b.must("TRUNCATE TABLE bench_acc_age");
        b.must("TRUNCATE TABLE bench_acc_rec");
    };
    // Both calls get NULL where a code would go, and they share one transaction, so the timing
    // includes the COMMIT, as the floor's does.
    auto ours = [&] {
        b.must("START TRANSACTION");
        b.must("CALL acc_bloquear(NULL)");
        b.must("CALL acc_recalc(NULL, " + d + ")");
        b.must("COMMIT");
    };
    // Both set-based statements run in one transaction, matching ours, so commit cost is paid on
    // both sides.
    auto floor = [&] {
        b.must("START TRANSACTION");
        b.must(kAgencyRows);
        b.must(kSubBankRows);
        b.must("COMMIT");
    };
    // One untimed pass of each side, so the scratch tables and the rewritten history exist for the
    // row comparison below.
    reset();
    floor();
    ours();
    const std::string cols = kColumns;
    // Agency rows are checked in both directions of EXCEPT; sub-bank rows in one direction only,
    // and without varios, which kSubBankRows writes as 0. A row differing in a single column
    // counts once per direction, so one agency row with a different saldo adds 2.
    const long long differ =
        b.number("SELECT COUNT(*) FROM (SELECT " + cols + " FROM bench_acc_age EXCEPT SELECT " + cols +
                 " FROM historico_pendiente WHERE fecha >= " + d + ") x") +
        b.number("SELECT COUNT(*) FROM (SELECT " + cols + " FROM historico_pendiente WHERE fecha >= " + d +
                 " EXCEPT SELECT " + cols + " FROM bench_acc_age) x") +
        b.number("SELECT COUNT(*) FROM (SELECT cod_agencia, fecha, vb, vn, por, premios, util_dia, cargos, prestamos, "
                 "ajustes, pagos, pendiente, saldo FROM bench_acc_rec EXCEPT SELECT cod_agencia, fecha, vb, vn, por, "
                 "premios, util_dia, cargos, prestamos, ajustes, pagos, pendiente, saldo FROM historico_pendiente_rec "
                 "WHERE fecha >= " + d + ") x");
    std::printf("rows differing: %lld\n", differ);
    // reset, ours and floor are handed to measurePair; its two time lists give the medians and
    // ratio() the quotient. The figure is marked correct only when no row differed.
    const auto close = gvb::bench::measurePair(runs, reset, ours, floor);
    figures.push_back({"account steps of a day close", gvb::bench::median(close.ours), gvb::bench::median(close.floor),
                       close.ratio(), 0, differ == 0, codes});
    gvb::bench::printFigure(figures.back());

    // 2. A late result of the closed day, with and without its account steps: the lottery with the
    // most lines of the day, among those whose result is three digits.
    const auto lot = b.value("SELECT h.cod_loteria FROM historico_ren_tickets h JOIN loterias_banca2 l ON l.codigo_lot = "
                             "h.cod_loteria JOIN historico_banca r ON r.cod_loteria = h.cod_loteria AND r.fecha = h.fecha "
                             "WHERE h.fecha = " + d + " AND (l.signo_lot = 'NO' OR l.signo_lot = 'SI') "
                             "GROUP BY h.cod_loteria ORDER BY COUNT(*) DESC LIMIT 1");
    // The chosen lottery is the one with most history lines on the day among those with signo_lot
    // 'NO' or 'SI' and a historico_banca row for that day.
    if (lot.empty()) b.die("no three-digit lottery with a result on the closed day");
    const std::string numero = b.value("SELECT numero FROM historico_banca WHERE cod_loteria = " + b.q(lot) +
                                       " AND fecha = " + d);
    const std::string signo = b.value("SELECT signo FROM historico_banca WHERE cod_loteria = " + b.q(lot) +
                                      " AND fecha = " + d);
    char other[8];
    // A result other than the held one, so the late load has something to change: the next number
    // modulo 1000, zero-padded, e.g. 041 gives 042 and 999 gives 000.
    std::snprintf(other, sizeof other, "%03d", (std::atoi(numero.c_str()) + 1) % 1000);
    // b_pre_cargar must answer "X"; any other answer stops the benchmark with that text.
    auto load = [&](const std::string& n) {
        const std::string r = b.value("SELECT b_pre_cargar(" + d + ", " + b.q(lot) + ", " + b.q(n) + ", " + b.q(signo) +
                                      ", 'bench', '0001')");
        if (r != "X") b.die("b_pre_cargar answered " + r);
    };
    // Loading the original number again puts the day back between runs, so every timed load moves
    // it from numero to other.
    auto back = [&] { load(numero); };
    // The procedure as the server holds it, to put it back after each run without it.
    std::vector<gvb::db::ResultSet> shown;
    // Column 2 of SHOW CREATE PROCEDURE is the full CREATE text; it is NULL when the session may
    // not see the body, and then the procedure could not be restored.
    b.must("SHOW CREATE PROCEDURE acc_recalc_red", &shown);
    if (shown.empty() || shown[0].rows.empty() || !shown[0].rows[0][2]) b.die("cannot read acc_recalc_red");
    const std::string definition = *shown[0].rows[0][2];
    // Restores acc_recalc_red to the definition read above.
    auto restore = [&] {
        b.must("DROP PROCEDURE IF EXISTS acc_recalc_red");
        b.must(definition);
    };
    auto withAccounts = [&] { load(other); };
    // The empty body keeps acc_recalc_red's parameters, so the settlement still calls it and only
    // its work is gone. The restore runs inside this lambda, so the floor's time includes the
    // replace and the restore.
    auto without = [&] {
        b.must("CREATE OR REPLACE PROCEDURE acc_recalc_red(IN p_desde DATE, IN p_agencias LONGTEXT) BEGIN END");
        load(other);
        restore();
    };
    const auto late = gvb::bench::measurePair(runs, back, withAccounts, without);
    // Restores acc_recalc_red once more before the memory run, then reloads the original result.
    restore();
    back();
    // The memory the late result's statement used at its peak (the server's count for the session),
    // the history rebuild of its day included.
    b.must("FLUSH STATUS");
    // FLUSH STATUS right before resets the session counters, so MAX_MEMORY_USED reflects this one
    // load and its rebuild.
    withAccounts();
    const std::string memory = b.value(
        "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
        "WHERE VARIABLE_NAME = 'MAX_MEMORY_USED'");
    // With the original result back, counts history rows from d whose util_dia differs from their
    // day's summed utilidad; a row with no ganancias rows is compared with 0.
    back();
    const long long breaches = b.number(
        "SELECT COUNT(*) FROM historico_pendiente h WHERE h.fecha >= " + d + " AND h.util_dia <> IFNULL((SELECT "
        "SUM(utilidad) FROM historico_ganancias g WHERE g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha), 0)");
    // Goal 1.5 for the late result's ratio; correctness here is zero breaches.
    figures.push_back({"late result of a closed day (" + lot + ")", gvb::bench::median(late.ours),
                       gvb::bench::median(late.floor), late.ratio(), 1.5, breaches == 0,
                       "floor: the same settlement without its account steps; peak memory " + memory + " bytes"});
    gvb::bench::printFigure(figures.back());

    // Besides the figures, the JSON records the database, the day, the row counts, the run count
    // and the peak memory.
    gvb::bench::writeFigures(jsonPath, "accounts", figures,
                             {{"database", database},
                              {"day", D},
                              {"codes", codes},
                              {"runs", std::to_string(runs)},
                              {"late_result_peak_memory_bytes", memory}});
    // Exits 0 only when every figure meets its goal, 3 otherwise.
    bool ok = true;
    for (const auto& fig : figures) ok = ok && fig.met();
    return ok ? 0 : 3;
}
