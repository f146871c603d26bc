// The settlement of one draw: the server's load of a result (b_pre_cargar, everything b_premiun does
// after the console's session and identity checks) on the "NO" lottery with the most lines of one
// day, against one hand-written set-based statement that joins the same lines, tickets, agencies and
// value rows with the same winning conditions and writes the same prize rows (line, tipo, factor,
// valor_pre) into a scratch table. Goal: at most twice the floor. Beside it, without a goal: a reload
// of the same result, and the same load once the day is closed (with the history propagation). And the
// late animal draw of the product with the most pletas, loaded again with its result, against one
// statement that writes the same prize rows (its one-animal lines and every pleta of the product):
// goal at most twice the floor, with the settlement's peak memory.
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

    // The late animal draw: of the product with the most pletas that day, its draw that closes last,
    // loaded again with its stored result, so that its settlement takes every pleta of the product
    // against the windows of all the day's draws. The floor writes the same prize rows in one
    // statement: the one-animal lines of the draw, and the product's pleta lines read straight from the
    // history, each decided by the texts whose animal a draw of its window gave.
    rs.clear();
    b.must(
        "SELECT l.producto, COUNT(*) AS n FROM historico_ren_tickets h JOIN loterias_banca2 l ON l.codigo_lot = "
        "h.cod_loteria WHERE h.fecha = " +
            q(D) +
            " AND h.tipo IN (13, 14) AND h.valida = 1 AND l.producto <> '' "
            "GROUP BY l.producto ORDER BY n DESC LIMIT 1",
        &rs);
    if (!rs.empty() && !rs[0].rows.empty()) {
        const std::string P = *rs[0].rows[0][0], pletas = *rs[0].rows[0][1];
        const std::string hora = "CASE WEEKDAY(" + q(D) +
                                 ") WHEN 0 THEN l.hora_lot1 WHEN 1 THEN l.hora_lot2 WHEN 2 THEN "
                                 "l.hora_lot3 WHEN 3 THEN l.hora_lot4 WHEN 4 THEN l.hora_lot5 WHEN 5 THEN l.hora_lot6 "
                                 "ELSE l.hora_lot7 END";
        rs.clear();
        b.must(
            "SELECT l.codigo_lot, h.numero, h.signo FROM loterias_banca2 l JOIN historico_banca h ON h.cod_loteria = "
            "l.codigo_lot AND h.fecha = " +
                q(D) + " WHERE l.producto = " + q(P) +
                " AND LEFT(UPPER(l.signo_lot), 1) NOT IN ('N', 'S', 'P', 'F', 'E') AND l.codigo_lot NOT LIKE 'Meg%' "
                "ORDER BY " +
                hora + " DESC, l.posicion DESC, l.codigo_lot DESC LIMIT 1",
            &rs);
        if (rs.empty() || rs[0].rows.empty()) b.die("no result loaded for a draw of " + P + " on " + D);
        const std::string A = *rs[0].rows[0][0], num = *rs[0].rows[0][1], sig = rs[0].rows[0][2].value_or("");
        const std::string aload = "SELECT b_pre_cargar(" + q(D) + ", " + q(A) + ", " + q(num) + ", " + q(sig) +
                                  ", 'bench', '0001')";
        const std::string product = "(SELECT codigo_lot FROM loterias_banca2 WHERE producto = " + q(P) + ")";
        auto areset = [&] {
            b.must("DELETE FROM premios_agencia WHERE fecha = " + q(D) + " AND cod_loteria IN " + product +
                   " AND (cod_loteria = " + q(A) + " OR tipo IN (13, 14))");
            b.must("TRUNCATE TABLE bench_premios");
        };
        auto aours = [&] {
            const std::string a = b.value(aload);
            if (a != "X") b.die("b_pre_cargar of " + A + " answered '" + a + "'");
        };
        // The factor of a kind from a value row's columns.
        auto factor = [](const char* t) {
            return std::string("CASE x.tipo WHEN 9 THEN ") + t + ".valor_ter WHEN 13 THEN " + t +
                   ".valor_tri WHEN 14 THEN " + t + ".valor_esq_ter END";
        };
        const std::string afloorSql =
            "INSERT INTO bench_premios (id_ren, tipo, factor, valor_pre) "
            "WITH abiertos AS ("
            " SELECT l.codigo_lot, l.posicion, " +
            hora +
            " AS hora, SUBSTRING(l.lote_cfg, 9, 1) = '1' AS cero"
            " FROM loterias_banca2 l WHERE l.producto = " +
            q(P) +
            " AND LEFT(l.signo_lot, 1) NOT IN ('N', 'S', 'P', 'F')"
            " AND (IFNULL(l.fecha_lot, 127) >> WEEKDAY(" +
            q(D) +
            ")) & 1 = 1),"
            " sorteos AS (SELECT * FROM abiertos WHERE hora IS NOT NULL AND hora <> '00:00:00'),"
            " ventana AS (SELECT s.codigo_lot AS base, w.codigo_lot AS miembro, ROW_NUMBER() OVER (PARTITION BY s.codigo_lot"
            "  ORDER BY w.codigo_lot = s.codigo_lot DESC, w.hora, w.posicion, w.codigo_lot) AS j"
            "  FROM sorteos s JOIN sorteos w ON w.hora >= s.hora),"
            " vistos AS (SELECT v.base, v.j, canon(SUBSTRING(h.numero, 2), m.cero) AS animal FROM ventana v"
            "  JOIN sorteos m ON m.codigo_lot = v.miembro JOIN historico_banca h ON h.cod_loteria = v.miembro AND h.fecha = " +
            q(D) +
            "),"
            " lineas AS (SELECT r.id_ren, r.cod_agencia, r.nro_ticket, r.cod_loteria, TRIM(r.numero) AS numero, r.monto, r.tipo"
            "  FROM sorteos s JOIN historico_ren_tickets r ON r.fecha = " +
            q(D) +
            " AND r.cod_loteria = s.codigo_lot"
            "  WHERE r.anulado = 'N' AND r.valida = 1 AND r.tipo IN (13, 14)),"
            " textos AS (SELECT DISTINCT l.cod_loteria AS base, SUBSTRING(l.numero, 2 * n.seq, 2) COLLATE utf8mb4_bin AS par"
            "  FROM lineas l JOIN seq_1_to_6 n ON n.seq <= (CHAR_LENGTH(l.numero) - 1) DIV 2),"
            " marcados AS (SELECT t.base, t.par, v.j FROM textos t JOIN sorteos s ON s.codigo_lot = t.base"
            "  JOIN vistos v ON v.base = t.base AND v.animal = canon(t.par, s.cero)),"
            " conj AS (SELECT base, CONCAT('|', GROUP_CONCAT(DISTINCT par SEPARATOR '|'), '|') AS t," +
            [] {
                std::string c;
                for (int j = 1; j <= 6; ++j)
                    c += " CONCAT('|', IFNULL(GROUP_CONCAT(DISTINCT IF(j = " + std::to_string(j) +
                         ", par, NULL) SEPARATOR '|'), ''), '|') AS c" + std::to_string(j) + (j < 6 ? "," : "");
                return c;
            }() +
            "  FROM marcados GROUP BY base),"
            " ganan AS (SELECT l.id_ren, l.cod_agencia, l.nro_ticket, l.cod_loteria, l.monto, l.tipo FROM lineas l"
            "  JOIN conj b ON b.base = l.cod_loteria WHERE CHAR_LENGTH(l.numero) >= 3" +
            [] {
                std::string c;
                for (int i = 1; i <= 6; ++i)
                    c += " AND (CHAR_LENGTH(l.numero) < " + std::to_string(2 * i + 1) +
                         " OR LOCATE(CONCAT('|', SUBSTRING(l.numero, " + std::to_string(2 * i) +
                         ", 2), '|') COLLATE utf8mb4_bin, IF(l.tipo = 13, b.t, b.c" + std::to_string(i) + ")) > 0)";
                return c;
            }() +
            "  UNION ALL"
            "  SELECT r.id_ren, r.cod_agencia, r.nro_ticket, r.cod_loteria, r.monto, r.tipo FROM historico_ren_tickets r"
            "  JOIN sorteos s ON s.codigo_lot = r.cod_loteria"
            "  WHERE r.fecha = " +
            q(D) + " AND r.cod_loteria = " + q(A) +
            " AND r.anulado = 'N' AND r.valida = 1 AND r.tipo = 9"
            "  AND canon(TRIM(r.numero), s.cero) = canon(SUBSTRING(" +
            q(num) +
            ", 2), s.cero))"
            " SELECT w.id_ren, w.tipo, w.f, ROUND(w.monto * w.f, 2) FROM ("
            "  SELECT x.id_ren, x.monto, x.tipo, CAST(IF(pa.codigo_age IS NOT NULL, " +
            factor("pa") + ", " + factor("v") +
            ") AS DECIMAL(14,4)) AS f"
            "  FROM ganan x JOIN tickets t ON t.cod_agencia = x.cod_agencia AND t.nro_ticket = x.nro_ticket AND t.anulado = 'N'"
            "  JOIN agencias_banca a ON a.codigo_age = x.cod_agencia"
            "  LEFT JOIN porcentaje_agencia pa ON pa.codigo_age = x.cod_agencia AND pa.codigo_lot = x.cod_loteria"
            "  LEFT JOIN valores_rec_vigentes v ON v.codigo_ban = IF(IFNULL(a.codigo_ban, '') = '', '0001', a.codigo_ban)"
            "   AND v.codigo_lot = x.cod_loteria) w WHERE w.f > 0";
        auto afloor = [&] { b.must(afloorSql); };

        areset();
        aours();
        afloor();
        const std::string where = " WHERE p.fecha = " + q(D) + " AND p.cod_loteria IN " + product +
                                  " AND (p.cod_loteria = " + q(A) + " OR p.tipo IN (13, 14))";
        const long long n1 = b.number("SELECT COUNT(*) FROM premios_agencia p" + where);
        const long long n2 = b.number("SELECT COUNT(*) FROM bench_premios");
        const long long miss = b.number("SELECT COUNT(*) FROM premios_agencia p" + where +
                                        " AND NOT EXISTS (SELECT 1 FROM bench_premios s WHERE s.id_ren = p.id_ren "
                                        "AND s.tipo = p.tipo AND s.factor = p.factor AND s.valor_pre = p.valor_pre)");
        std::printf("late animal draw %s (%s %s): prize rows ours %lld, floor %lld, differing %lld\n", A.c_str(),
                    num.c_str(), sig.c_str(), n1, n2, miss);
        // The memory the settlement's statement used at its peak (the server's count for the session).
        areset();
        b.must("FLUSH STATUS");
        aours();
        const std::string memory = b.value(
            "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
            "WHERE VARIABLE_NAME = 'MAX_MEMORY_USED'");
        const auto apair = gvb::bench::measurePair(runs, areset, aours, afloor);
        Figure af{"settlement, late animal draw with the pletas of its product",
                  gvb::bench::median(apair.ours),
                  gvb::bench::median(apair.floor),
                  apair.ratio(),
                  2.0,
                  n1 == n2 && miss == 0 && n1 > 0,
                  A + " of " + P + ": " + pletas + " pletas of the product, peak memory " + memory + " bytes"};
        gvb::bench::printFigure(af);
        figures.push_back(af);
        areset();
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
