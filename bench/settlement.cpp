// The settlement of one draw: the server's load of a result (b_pre_cargar, everything b_premiun does
// after the console's session and identity checks) on the "NO" lottery with the most lines of one
// day, against one hand-written set-based statement that joins the same lines, tickets, agencies and
// value rows with the same winning conditions and writes the same prize rows (line, tipo, factor,
// valor_pre) into a scratch table. Goal: at most twice the floor. Beside it, without a goal: a reload
// of the same result, the same load once the day is closed (with the history propagation), and an
// animal draw with the pletas of its product.
//   bench/run makes the data;  bench_settlement [runs] [database] [json]   (5 runs, gvb_bench)
#include "bench/DbBench.h"

#include <algorithm>
#include <set>

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

std::string permutations(std::string digits) {
    std::sort(digits.begin(), digits.end());
    std::string list;
    do list += (list.empty() ? "" : ",") + digits;
    while (std::next_permutation(digits.begin(), digits.end()));
    return list;
}

std::string pad3(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%03d", (n % 1000 + 1000) % 1000);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_settlement.json";
    DbBench b("bench_settlement");
    b.connect(database);
    auto q = [&](const std::string& v) { return b.q(v); };

    // The draw: the "NO" lottery and day with the most lines in the history.
    std::vector<gvb::db::ResultSet> rs;
    b.must("SELECT h.cod_loteria, h.fecha, COUNT(*) AS n FROM historico_ren_tickets h "
           "JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria AND UPPER(l.signo_lot) = 'NO' "
           "GROUP BY h.cod_loteria, h.fecha ORDER BY n DESC LIMIT 1", &rs);
    if (rs.empty() || rs[0].rows.empty()) b.die("no lines of a \"NO\" lottery in the history (bench/run)");
    const std::string L = *rs[0].rows[0][0], D = *rs[0].rows[0][1], lines = *rs[0].rows[0][2];
    b.must("DELETE FROM cierre_dia WHERE fecha = " + q(D));   // its open day
    const std::string N = b.value("SELECT TRIM(numero) FROM historico_ren_tickets WHERE fecha = " + q(D) +
                                  " AND cod_loteria = " + q(L) + " AND tipo = 1 AND valida = 1 "
                                  "GROUP BY TRIM(numero) ORDER BY COUNT(*) DESC LIMIT 1");
    if (N.size() != 3) b.die("no triple played on the draw");
    const std::string r3 = N, r2 = N.substr(1), r1 = N.substr(2), h2 = N.substr(0, 2);
    const std::string ap1 = pad3(std::stoi(N) + 1), ap2 = pad3(std::stoi(N) + 999);
    std::printf("draw %s of %s: %s lines, result %s\n", L.c_str(), D.c_str(), lines.c_str(), N.c_str());

    b.must("CREATE TABLE IF NOT EXISTS bench_premios (id_ren BIGINT UNSIGNED NOT NULL PRIMARY KEY, tipo SMALLINT NOT NULL, "
           "factor DECIMAL(14,4) NOT NULL, valor_pre DECIMAL(14,2) NOT NULL) ENGINE=InnoDB");

    const std::string load = "SELECT b_pre_cargar(" + q(D) + ", " + q(L) + ", " + q(N) + ", '', 'bench', '0001') AS premia";
    auto reset = [&] {
        b.must("DELETE FROM premios_agencia WHERE fecha = " + q(D) + " AND cod_loteria = " + q(L));
        b.must("DELETE FROM historico_banca WHERE fecha = " + q(D) + " AND cod_loteria = " + q(L));
        b.must("TRUNCATE TABLE bench_premios");
    };
    auto ours = [&] {
        const std::string a = b.value(load);
        if (a != "X") b.die("b_pre_cargar answered '" + a + "'");
    };
    auto col = [](const char* t) {
        return std::string("CASE x.gana WHEN 1 THEN ") + t + ".valor_tri WHEN 5 THEN " + t + ".valor_apr_tri WHEN 2 THEN " +
               t + ".valor_ter WHEN 3 THEN " + t + ".valor_pun WHEN 4 THEN " + t + ".valor_arr WHEN 6 THEN " + t +
               ".valor_vol_tri WHEN 7 THEN " + t + ".valor_vol_ter WHEN 8 THEN " + t + ".valor_esq_ter END";
    };
    const std::string floorSql =
        "INSERT INTO bench_premios (id_ren, tipo, factor, valor_pre) "
        "SELECT w.id_ren, w.gana, w.f, ROUND(w.monto * w.f, 2) FROM ("
        " SELECT x.id_ren, x.monto, x.gana, CAST(CASE WHEN pa.codigo_age IS NOT NULL THEN " + col("pa") +
        "  WHEN pr.codigo_age IS NOT NULL THEN " + col("pr") + " WHEN pb.codigo_age IS NOT NULL THEN " + col("pb") +
        "  ELSE 0 END AS DECIMAL(14,4)) AS f"
        " FROM (SELECT id_ren, cod_agencia, nro_ticket, monto, CASE"
        "   WHEN tipo = 1 AND TRIM(numero) = " + q(r3) + " THEN 1"
        "   WHEN tipo = 1 AND TRIM(numero) IN (" + q(ap1) + ", " + q(ap2) + ") THEN 5"
        "   WHEN tipo = 2 AND TRIM(numero) = " + q(r2) + " THEN 2"
        "   WHEN tipo = 3 AND TRIM(numero) = " + q(r1) + " THEN 3"
        "   WHEN tipo = 4 AND SUBSTRING(TRIM(numero), 2) IN (" + q(h2) + ", " + q(r2) + ") THEN 4"
        "   WHEN tipo = 6 AND FIND_IN_SET(SUBSTRING(TRIM(numero), 2), " + q(permutations(r3)) + ") > 0 THEN 6"
        "   WHEN tipo = 8 AND TRIM(numero) = " + q(N) + " THEN 8 END AS gana"
        "   FROM historico_ren_tickets WHERE fecha = " + q(D) + " AND cod_loteria = " + q(L) +
        "    AND anulado = 'N' AND valida = 1 AND tipo IN (1, 2, 3, 4, 6, 7, 8)) x"
        " JOIN tickets t ON t.cod_agencia = x.cod_agencia AND t.nro_ticket = x.nro_ticket AND t.anulado = 'N'"
        " JOIN agencias_banca a ON a.codigo_age = x.cod_agencia"
        " LEFT JOIN porcentaje_agencia pa ON pa.codigo_age = x.cod_agencia AND pa.codigo_lot = " + q(L) +
        " LEFT JOIN porcentaje_receptor pr ON pr.codigo_age = a.codigo_ban AND pr.codigo_lot = " + q(L) +
        " LEFT JOIN porcentaje_receptor pb ON pb.codigo_age = '0001' AND pb.codigo_lot = " + q(L) +
        " WHERE x.gana IS NOT NULL) w WHERE w.f > 0";
    auto floor = [&] { b.must(floorSql); };

    // Same rows: every prize row of the draw has its twin in the scratch table and back.
    auto sameRows = [&]() -> bool {
        reset();
        ours();
        floor();
        const std::string where = " WHERE p.fecha = " + q(D) + " AND p.cod_loteria = " + q(L);
        const long long n1 = b.number("SELECT COUNT(*) FROM premios_agencia p" + where);
        const long long n2 = b.number("SELECT COUNT(*) FROM bench_premios");
        const long long miss1 = b.number("SELECT COUNT(*) FROM premios_agencia p" + where +
                                         " AND NOT EXISTS (SELECT 1 FROM bench_premios s WHERE s.id_ren = p.id_ren "
                                         "AND s.tipo = p.tipo AND s.factor = p.factor AND s.valor_pre = p.valor_pre)");
        std::printf("prize rows: ours %lld, floor %lld, differing %lld\n", n1, n2, miss1);
        return n1 == n2 && miss1 == 0 && n1 > 0;
    };

    std::vector<Figure> figures;
    const bool same = sameRows();
    const auto pair = gvb::bench::measurePair(runs, reset, ours, floor);
    Figure f{"settlement, open day", gvb::bench::median(pair.ours), gvb::bench::median(pair.floor), pair.ratio(), 2.0, same,
             lines + " lines"};
    gvb::bench::printFigure(f);
    figures.push_back(f);

    // A reload of the same result (the prize rows replaced).
    std::vector<double> reload;
    for (int i = 0; i < runs; ++i) {
        reset();
        ours();
        reload.push_back(gvb::bench::measure(ours).wall);
    }
    figures.push_back(gvb::bench::timeOnly("settlement, reload of the same result", gvb::bench::median(reload)));
    gvb::bench::printFigure(figures.back());

    // The same load on a closed day: the touched history rows are rebuilt.
    reset();
    const double close = gvb::bench::measure([&] { b.must("CALL b_cierre_dia(" + q(D) + ")"); }).wall;
    figures.push_back(gvb::bench::timeOnly("day close of that day (lines already in the history)", close));
    gvb::bench::printFigure(figures.back());
    std::vector<double> closed;
    for (int i = 0; i < runs; ++i) {
        reset();
        closed.push_back(gvb::bench::measure(ours).wall);
    }
    figures.push_back(gvb::bench::timeOnly("settlement, closed day (history rebuilt)", gvb::bench::median(closed)));
    gvb::bench::printFigure(figures.back());
    reset();
    b.must("DELETE FROM cierre_dia WHERE fecha = " + q(D));

    // An animal draw whose product has pletas: its most played animal.
    rs.clear();
    b.must("SELECT h.cod_loteria, LEFT(UPPER(l.signo_lot), 1), COUNT(*) AS n FROM historico_ren_tickets h "
           "JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria "
           "WHERE h.fecha = " + q(D) + " AND LEFT(UPPER(l.signo_lot), 1) NOT IN ('N', 'S', 'P', 'F', 'E') "
           "AND l.codigo_lot NOT LIKE 'Meg%' AND l.producto <> '' "
           "GROUP BY h.cod_loteria ORDER BY n DESC LIMIT 1", &rs);
    if (!rs.empty() && !rs[0].rows.empty()) {
        const std::string A = *rs[0].rows[0][0], k = *rs[0].rows[0][1], an = *rs[0].rows[0][2];
        const std::string num = b.value("SELECT TRIM(numero) FROM historico_ren_tickets WHERE fecha = " + q(D) +
                                        " AND cod_loteria = " + q(A) + " AND tipo = 9 AND TRIM(numero) REGEXP '^[0-8][0-9]$' "
                                        "GROUP BY TRIM(numero) ORDER BY COUNT(*) DESC LIMIT 1");
        const long long pletas = b.number("SELECT COUNT(*) FROM historico_ren_tickets h JOIN loterias_banca2 l "
                                          "ON l.codigo_lot = h.cod_loteria WHERE h.fecha = " + q(D) +
                                          " AND h.tipo IN (13, 14) AND l.producto = (SELECT producto FROM loterias_banca2 "
                                          "WHERE codigo_lot = " + q(A) + ")");
        const std::string aload = "SELECT b_pre_cargar(" + q(D) + ", " + q(A) + ", " + q(k + num) + ", '', 'bench', '0001')";
        auto areset = [&] {
            b.must("DELETE FROM premios_agencia WHERE fecha = " + q(D) + " AND cod_loteria IN (SELECT codigo_lot FROM "
                   "loterias_banca2 WHERE producto = (SELECT producto FROM loterias_banca2 WHERE codigo_lot = " + q(A) + "))");
            b.must("DELETE FROM historico_banca WHERE fecha = " + q(D) + " AND cod_loteria = " + q(A));
        };
        std::vector<double> animal;
        std::string answer;
        for (int i = 0; i < runs && !num.empty(); ++i) {
            areset();
            animal.push_back(gvb::bench::measure([&] { answer = b.value(aload); }).wall);
        }
        areset();
        figures.push_back({"settlement, animal draw with pletas", gvb::bench::median(animal), 0, 0, 0, answer == "X",
                           A + " " + k + num + ": " + an + " lines, " + std::to_string(pletas) + " pletas of its product" +
                               (answer == "X" ? "" : ", answered '" + answer + "'")});
        gvb::bench::printFigure(figures.back());
    }

    // The draws measured here are left without results and their day open, so that bench/run's
    // scripts/settle-days loads them as they were first loaded and closes the day again.
    b.must("DELETE FROM premios_agencia WHERE fecha = " + q(D) + " AND (cod_loteria = " + q(L) +
           " OR cod_loteria IN (SELECT codigo_lot FROM loterias_banca2 WHERE producto <> '' AND producto IN "
           "(SELECT producto FROM historico_ren_tickets h JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria "
           "WHERE h.fecha = " + q(D) + " AND h.tipo IN (13, 14))))");
    b.must("DELETE FROM historico_banca WHERE fecha = " + q(D) + " AND (cod_loteria = " + q(L) +
           " OR cod_loteria IN (SELECT codigo_lot FROM loterias_banca2 WHERE producto <> '' AND producto IN "
           "(SELECT producto FROM historico_ren_tickets h JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria "
           "WHERE h.fecha = " + q(D) + " AND h.tipo IN (13, 14))))");
    b.must("DELETE FROM cierre_dia WHERE fecha = " + q(D));

    gvb::bench::writeFigures(jsonPath, "settlement", figures,
                             {{"database", database}, {"draw", L + " " + D}, {"lines", lines}, {"runs", std::to_string(runs)}});
    bool ok = true;
    for (const auto& x : figures) ok = ok && x.met();
    return ok ? 0 : 3;
}
