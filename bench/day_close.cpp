// The day close of a day whose lines are still in ren_tickets: b_cierre_dia (snapshot, agency and
// sub-bank history rows, the lines moved to historico_ren_tickets with their ids and classification,
// the close recorded), against the bare work written by hand: one copy of the day's lines with their
// classification into a scratch table and one aggregate of them by agency and lottery (goal: at most
// 3 times it), with the time the server needs to classify the day's lines once (what the close must
// not pay again when it moves them).
//   bench/run makes the data;  bench_day_close [runs] [database] [json]   (3 runs, gvb_bench)
#include "bench/DbBench.h"

using gvb::bench::DbBench;
using gvb::bench::Figure;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_day_close.json";
    DbBench b("bench_day_close");
    b.connect(database);

    // The day: the earliest before today with lines in ren_tickets, or in the history of an earlier run.
    gvb::bench::PastDay past(b);
    const std::string D = past.day();
    const std::string d = b.q(D);
    const std::string cols = gvb::bench::PastDay::columns();
    b.must("CREATE TABLE IF NOT EXISTS bench_cierre_sumas (cod_agencia VARCHAR(10) NOT NULL, cod_loteria VARCHAR(40) NOT NULL, "
           "lineas BIGINT NOT NULL, monto DECIMAL(16,2) NOT NULL, PRIMARY KEY (cod_agencia, cod_loteria)) ENGINE=InnoDB");

    // Back to the open day: the lines return to ren_tickets.
    auto reset = [&] {
        past.reopen();
        b.must("TRUNCATE TABLE bench_cierre_sumas");
    };
    reset();
    const std::string lines = b.value("SELECT COUNT(*) FROM ren_tickets WHERE fecha = " + d);
    std::printf("day %s: %s lines in ren_tickets\n", D.c_str(), lines.c_str());

    auto ours = [&] { b.must("CALL b_cierre_dia(" + d + ")"); };
    auto floor = [&] {
        b.must("INSERT INTO bench_cierre_lineas SELECT " + cols + ", valida, tipo, familia, cifras FROM ren_tickets "
               "WHERE fecha = " + d);
        b.must("INSERT INTO bench_cierre_sumas SELECT cod_agencia, cod_loteria, COUNT(*), SUM(monto) FROM ren_tickets "
               "WHERE fecha = " + d + " AND anulado = 'N' GROUP BY cod_agencia, cod_loteria");
    };

    // Same rows: the moved lines keep their ids and their classification.
    // The first close is timed alone: on a bank whose history was loaded in bulk it also splits the
    // history's partition around the day, once (the later runs find it split).
    reset();
    floor();
    const std::string historyParts = b.value(
        "SELECT COUNT(*) FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = DATABASE() "
        "AND TABLE_NAME = 'historico_ren_tickets'");
    const double first = gvb::bench::measure(ours).wall;
    const long long moved = b.number("SELECT COUNT(*) FROM historico_ren_tickets WHERE fecha = " + d);
    const long long differ = b.number(
        "SELECT COUNT(*) FROM bench_cierre_lineas s WHERE NOT EXISTS (SELECT 1 FROM historico_ren_tickets h "
        "WHERE h.id_ren = s.id_ren AND h.valida <=> s.valida AND h.tipo <=> s.tipo AND h.familia <=> s.familia "
        "AND h.cifras <=> s.cifras AND h.monto = s.monto AND h.anulado = s.anulado)");
    const long long left = b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = " + d);
    const bool same = moved == std::stoll(lines) && differ == 0 && left == 0;
    std::printf("lines moved %lld of %s, differing %lld, left behind %lld\n", moved, lines.c_str(), differ, left);

    std::vector<Figure> figures;
    const auto pair = gvb::bench::measurePair(runs, reset, ours, floor);
    figures.push_back({"day close", gvb::bench::median(pair.ours), gvb::bench::median(pair.floor), pair.ratio(), 3, same,
                       lines + " lines"});
    gvb::bench::printFigure(figures.back());
    figures.push_back(gvb::bench::timeOnly("the first close of the run", first,
                                           "the history had " + historyParts + " partitions before it"));
    gvb::bench::printFigure(figures.back());
    reset();
    const double classify = gvb::bench::measure([&] {
        b.value("SELECT COUNT(clase_linea(cod_loteria, numero, signo)) FROM ren_tickets WHERE fecha = " + d);
    }).wall;
    figures.push_back(gvb::bench::timeOnly("classifying the day's lines once (clase_linea)", classify));
    gvb::bench::printFigure(figures.back());

    gvb::bench::writeFigures(jsonPath, "day_close", figures,
                             {{"database", database}, {"day", D}, {"lines", lines}, {"runs", std::to_string(runs)}});
    return figures.front().met() ? 0 : 3;
}
