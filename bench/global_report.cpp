// The global sales report's statement (TfrmRPRece2::statement() of the form's selection, the form
// itself on Qt's offscreen platform) for the head bank with "Todos" over the thirty closed days, run
// through the console's data module on the console's account with every row read, against two statements run
// through the same path:
//   the floor: one bare aggregate of the same first-level rows of historico_ganancias_rec giving the
//     same sums (goal: at most 1.5 times the floor);
//   the naive report: the same figures computed from the raw lines, tickets, prize rows, value rows
//     and the agencies' chains of sub-banks, in every premia mode, as a report that keeps no summary
//     would (goal: the naive one takes at least 20 times ours).
// Beside them, without a goal: the same report for a user restricted to ten lotteries, and with
// "Solo Loterias", each against its bare aggregate. A bank whose sub-banks have no values of their
// own gets them for the run (see below), so that the naive report must follow every premia mode.
//   bench/run makes the data;  bench_global_report [runs] [database] [json]   (5 runs, gvb_bench; the
//   naive report at most 3)
#include "bench/DbBench.h"
#include "bench/GlobalReport.h"
#include "core/Data.h"
#include "platform/Controls.h"
#include "sales/RPRece2.h"

#include <QApplication>
#include <QRadioButton>

#include <cstring>
#include <map>

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

// One row of the report: the four sums of a sub-bank.
struct GlobalReportRow {
    gvb::Decimal brutas, netas, premios, gan;
    bool operator==(const GlobalReportRow&) const = default;
};
using GlobalReportRows = std::map<QString, GlobalReportRow>;

// The naive report: for every day, agency and lottery its counted lines (non-annulled lines of
// non-annulled tickets) and prize rows, the agency's commission and share by its rates (its own
// row, else its owner's, else the head bank's); then for every day, first-level sub-bank and
// lottery the figures of the sub-bank's premia mode over the agencies of its whole sub-tree: the
// commission summed ('0', '3') or by the sub-bank's rates ('1', '2'), the prizes summed or, in
// '2', every prize row priced again with the sub-bank's factor of its play, and the sub-bank's
// share summed ('0') or by its rate; last the sums over the days and lotteries.
QString naiveStatement(const TfrmData& d, const QDate& from, const QDate& to) {
    const QString f1 = d.Q(from), f2 = d.Q(to);
    const QString mode = QStringLiteral("IF(m.porcentaje_2_ban IN ('0', '1', '2', '3'), m.porcentaje_2_ban, '2')");
    return QStringLiteral(
               "WITH RECURSIVE cadena (codigo_ban, raiz) AS ("
               " SELECT codigo_ban, codigo_ban FROM datos_banca WHERE codigo_ban <> '0001' AND codigo_pad IN ('', '0001')"
               " UNION ALL"
               " SELECT b.codigo_ban, c.raiz FROM cadena c JOIN datos_banca b ON b.codigo_pad = c.codigo_ban"
               "  WHERE b.codigo_ban <> '0001'),"
               "ventas AS ("
               " SELECT r.fecha, r.cod_agencia, r.cod_loteria, SUM(r.monto) AS b,"
               "        SUM(IF(r.familia = 'ter', r.monto, 0)) AS bt, 0 AS p"
               "   FROM historico_ren_tickets r"
               "   JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket"
               "  WHERE r.fecha BETWEEN ") + f1 + QStringLiteral(" AND ") + f2 + QStringLiteral(
               "    AND r.anulado = 'N' AND t.anulado = 'N'"
               "  GROUP BY r.fecha, r.cod_agencia, r.cod_loteria"
               " UNION ALL"
               " SELECT fecha, codigo_age, cod_loteria, 0, 0, SUM(valor_pre) FROM premios_agencia"
               "  WHERE fecha BETWEEN ") + f1 + QStringLiteral(" AND ") + f2 + QStringLiteral(
               "  GROUP BY fecha, codigo_age, cod_loteria),"
               "agencia AS ("
               " SELECT fecha, cod_agencia, cod_loteria, SUM(b) AS b, SUM(bt) AS bt, SUM(p) AS p"
               "   FROM ventas GROUP BY fecha, cod_agencia, cod_loteria),"
               "tasas AS ("
               " SELECT x.fecha, x.cod_loteria, a.codigo_ban, x.b, x.bt, x.p,"
               "        ROUND((x.b - x.bt) * COALESCE(pa.valor_por, pr.valor_por, pb.valor_por, 0) / 100"
               "              + x.bt * COALESCE(pa.valor_por_ter, pr.valor_por_ter, pb.valor_por_ter, 0) / 100, 2) AS c,"
               "        COALESCE(pa.valor_gan, pr.valor_gan, pb.valor_gan, 0) AS pg"
               "   FROM agencia x"
               "   JOIN agencias_banca a ON a.codigo_age = x.cod_agencia"
               "   LEFT JOIN porcentaje_agencia pa ON pa.codigo_age = x.cod_agencia AND pa.codigo_lot = x.cod_loteria"
               "   LEFT JOIN porcentaje_receptor pr ON pr.codigo_age = a.codigo_ban AND pr.codigo_lot = x.cod_loteria"
               "   LEFT JOIN porcentaje_receptor pb ON pb.codigo_age = '0001' AND pb.codigo_lot = x.cod_loteria),"
               "rec AS ("
               " SELECT k.raiz, t.fecha, t.cod_loteria, SUM(t.b) AS b, SUM(t.bt) AS bt, SUM(t.c) AS c, SUM(t.p) AS p,"
               "        SUM(ROUND((t.b - t.c - t.p) * t.pg / 100, 2)) AS g"
               "   FROM tasas t JOIN cadena k ON k.codigo_ban = t.codigo_ban"
               "  GROUP BY k.raiz, t.fecha, t.cod_loteria),"
               "propios AS ("
               " SELECT k.raiz, p.fecha, p.cod_loteria,"
               "        SUM(ROUND(p.monto * IFNULL(CASE p.tipo"
               "          WHEN 1 THEN v.valor_tri WHEN 13 THEN v.valor_tri WHEN 5 THEN v.valor_apr_tri"
               "          WHEN 2 THEN v.valor_ter WHEN 9 THEN v.valor_ter WHEN 10 THEN v.valor_ter"
               "          WHEN 3 THEN v.valor_pun WHEN 15 THEN v.valor_pun WHEN 4 THEN v.valor_arr"
               "          WHEN 6 THEN v.valor_vol_tri WHEN 7 THEN v.valor_vol_ter WHEN 12 THEN v.valor_vol_ter"
               "          WHEN 8 THEN v.valor_esq_ter WHEN 11 THEN v.valor_esq_ter WHEN 14 THEN v.valor_esq_ter"
               "          ELSE 0 END, 0), 2)) AS p"
               "   FROM premios_agencia p"
               "   JOIN agencias_banca a ON a.codigo_age = p.codigo_age"
               "   JOIN cadena k ON k.codigo_ban = a.codigo_ban"
               "   JOIN datos_banca m ON m.codigo_ban = k.raiz AND ") + mode + QStringLiteral(" = '2'"
               "   LEFT JOIN porcentaje_receptor v ON v.codigo_age = k.raiz AND v.codigo_lot = p.cod_loteria"
               "  WHERE p.fecha BETWEEN ") + f1 + QStringLiteral(" AND ") + f2 + QStringLiteral(
               "  GROUP BY k.raiz, p.fecha, p.cod_loteria),"
               "fila AS ("
               " SELECT r.raiz, r.b, r.mo, r.g, IFNULL(v.valor_gan, 0) AS vg,"
               "        IF(r.mo IN ('1', '2'), ROUND((r.b - r.bt) * IFNULL(v.valor_por, 0) / 100"
               "                                     + r.bt * IFNULL(v.valor_por_ter, 0) / 100, 2), r.c) AS c,"
               "        IF(r.mo = '2', IFNULL(o.p, 0), r.p) AS p"
               "   FROM (SELECT rec.*, ") + mode + QStringLiteral(" AS mo FROM rec JOIN datos_banca m ON m.codigo_ban = rec.raiz) r"
               "   LEFT JOIN porcentaje_receptor v ON v.codigo_age = r.raiz AND v.codigo_lot = r.cod_loteria"
               "   LEFT JOIN propios o ON o.raiz = r.raiz AND o.fecha = r.fecha AND o.cod_loteria = r.cod_loteria)"
               "SELECT raiz AS codigo, SUM(b) AS brutas, SUM(b - c) AS netas, SUM(p) AS premios,"
               "       SUM((b - c - p) - IF(mo = '0', g, ROUND((b - c - p) * vg / 100, 2))) AS gan"
               "  FROM fila GROUP BY raiz");
}

// The bare aggregate of the first-level rows; `extra` narrows the lotteries as the report does.
QString floorStatement(const TfrmData& d, const QDate& from, const QDate& to, const QString& join = {},
                       const QString& extra = {}) {
    return QStringLiteral("SELECT h.cod_agencia AS codigo, SUM(h.brutas) AS brutas, SUM(h.netas) AS netas, "
                          "SUM(h.premios) AS premios, SUM(h.utilidad) AS gan FROM historico_ganancias_rec h") +
           join + QStringLiteral(" WHERE h.cod_padre = '' AND h.fecha BETWEEN ") + d.Q(from) + QStringLiteral(" AND ") +
           d.Q(to) + extra + QStringLiteral(" GROUP BY h.cod_agencia");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_global_report.json";
    DbBench b("bench_global_report");
    b.connect(database);

    // The thirty days: the last closed day with sub-bank rows and the twenty-nine before it, all closed.
    const std::string last = b.value("SELECT MAX(h.fecha) FROM historico_ganancias_rec h JOIN cierre_dia c ON c.fecha = h.fecha");
    if (last.empty()) b.die("no closed day with sub-bank history (bench/run settles and closes the thirty days)");
    const QDate to = QDate::fromString(QString::fromStdString(last), Qt::ISODate);
    const QDate from = to.addDays(-29);
    const long long closed = b.number("SELECT COUNT(*) FROM cierre_dia WHERE fecha BETWEEN " + b.q(from.toString(Qt::ISODate).toStdString()) +
                                      " AND " + b.q(last));
    const std::string range = " BETWEEN " + b.q(from.toString(Qt::ISODate).toStdString()) + " AND " + b.q(last);
    const std::string lines = b.value("SELECT COUNT(*) FROM historico_ren_tickets WHERE fecha" + range);
    const std::string recRows = b.value("SELECT COUNT(*) FROM historico_ganancias_rec WHERE fecha" + range);
    const std::string firstRows = b.value("SELECT COUNT(*) FROM historico_ganancias_rec WHERE cod_padre = '' AND fecha" + range);
    const std::string modes = b.value("SELECT GROUP_CONCAT(DISTINCT modo ORDER BY modo) FROM historico_ganancias_rec "
                                      "WHERE cod_padre = '' AND fecha" + range);
    std::printf("days %s to %s (%lld closed): %s lines, %s sub-bank rows, %s first-level rows (modes %s)\n",
                from.toString(Qt::ISODate).toUtf8().constData(), last.c_str(), closed, lines.c_str(), recRows.c_str(),
                firstRows.c_str(), modes.c_str());
    if (closed != 30) b.die("the thirty days are not all closed");

    // Premia modes '1' to '3' read the sub-banks' own rates and factors (porcentaje_receptor). A bank
    // without them gets them for the run, different from its agencies' and lottery by lottery, and
    // the thirty days' history is rebuilt with them (b_historia_dia with the current values, as a
    // re-settlement of percentages does), so that every mode's figures show in the rows compared;
    // at the end they are taken away and the history rebuilt as it was.
    const bool lent = b.number("SELECT COUNT(*) FROM porcentaje_receptor WHERE codigo_age <> '0001'") == 0;
    auto rebuild = [&] {
        for (QDate x = from; x <= to; x = x.addDays(1))
            b.must("CALL b_historia_dia(" + b.q(x.toString(Qt::ISODate).toStdString()) + ", NULL, NULL, 1)");
    };
    if (lent) {
        b.must("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
               "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) "
               "SELECT b.codigo_ban, l.codigo_lot, 'A', 8 + CRC32(CONCAT(b.codigo_ban, l.codigo_lot)) % 8, "
               "6 + CRC32(CONCAT(l.codigo_lot, b.codigo_ban)) % 8, CRC32(CONCAT(b.codigo_ban, '|', l.codigo_lot)) % 45, "
               "IF(CRC32(CONCAT(l.codigo_lot, '|', b.codigo_ban)) % 7 = 0, 0, 550), 55, 5, 25, 50, 90, 9, 4 "
               "FROM datos_banca b CROSS JOIN loterias_banca2 l WHERE b.codigo_ban <> '0001'");
        const double t = gvb::bench::measure(rebuild).wall;
        std::printf("the sub-banks' values given for the run, the thirty days rebuilt in %.1f s\n", t);
    }

    // The console: its data module on the console's account, signed in as the head bank's staff.
    const gvb::bench::ConsoleLogin who = gvb::bench::prepareConsole(b);
    TfrmData d;
    gvb::bench::signInDataModule(b, d, database, who);
    TfrmRPRece2 form;
    gvb::bench::openHeadBankReport(b, form, d, from, to);

    // A statement through the data module as the form runs it, every row read.
    auto run = [&](const QString& sql) {
        GlobalReportRows rows;
        const gvb::Outcome o = d.select(gvb::Retry::Read, d.Query, sql);
        if (!o) b.die("the statement failed: " + o.text().toStdString() + "\n  in: " + sql.left(400).toStdString());
        gvb::Query* q = o.query();
        for (q->First(); !q->Eof(); q->Next()) {
            rows[q->FieldByName(QStringLiteral("codigo")).AsString().toUpper()] = {
                q->FieldByName(QStringLiteral("brutas")).AsDecimal(), q->FieldByName(QStringLiteral("netas")).AsDecimal(),
                q->FieldByName(QStringLiteral("premios")).AsDecimal(), q->FieldByName(QStringLiteral("gan")).AsDecimal()};
        }
        q->Close();
        return rows;
    };
    // Same rows: every sub-bank with its four sums, both ways.
    auto compare = [&](const char* what, const GlobalReportRows& a, const GlobalReportRows& f) {
        int differ = 0;
        for (const auto& [code, row] : a) {
            const auto it = f.find(code);
            if (it == f.end() || !(it->second == row)) {
                if (++differ <= 3)
                    std::printf("  %s: %s differs (ours %s %s %s %s)\n", what, code.toUtf8().constData(),
                                row.brutas.toString().c_str(), row.netas.toString().c_str(), row.premios.toString().c_str(),
                                row.gan.toString().c_str());
                if (it != f.end() && differ <= 3)
                    std::printf("  %*s   theirs %s %s %s %s\n", static_cast<int>(std::strlen(what) + code.size()), "",
                                it->second.brutas.toString().c_str(), it->second.netas.toString().c_str(),
                                it->second.premios.toString().c_str(), it->second.gan.toString().c_str());
            }
        }
        for (const auto& [code, row] : f)
            if (!a.count(code)) ++differ;
        std::printf("%s: %zu rows ours, %zu rows theirs, %d differing\n", what, a.size(), f.size(), differ);
        return differ == 0 && !a.empty();
    };
    auto noReset = [] {};
    std::vector<Figure> figures;
    bool ok = true;

    // The head bank, "Todos", every lottery.
    const QString ours = TfrmRPRece2::statement(d, form.selection());
    const QString floor = floorStatement(d, from, to);
    const QString naive = naiveStatement(d, from, to);
    const GlobalReportRows oursRows = run(ours);
    const bool sameFloor = compare("ours and the floor", oursRows, run(floor));
    const bool sameNaive = compare("ours and the naive report", oursRows, run(naive));
    const auto pf = gvb::bench::measurePair(runs, noReset, [&] { run(ours); }, [&] { run(floor); });
    Figure ff{"global report against its floor", gvb::bench::median(pf.ours), gvb::bench::median(pf.floor), pf.ratio(), 1.5,
              sameFloor, std::to_string(oursRows.size()) + " sub-banks, " + firstRows + " first-level rows"};
    gvb::bench::printFigure(ff);
    figures.push_back(ff);
    // The naive report reads every line of the thirty days (minutes at the full size): at most three rounds.
    const auto pn = gvb::bench::measurePair(std::min(runs, 3), noReset, [&] { run(ours); }, [&] { run(naive); });
    // The goal is on naive / ours: ours at most 1/20 of the naive report's time.
    Figure fn{"global report against the naive report", gvb::bench::median(pn.ours), gvb::bench::median(pn.floor),
              pn.ratio(), 1.0 / 20, sameNaive, ""};
    char speed[96];
    std::snprintf(speed, sizeof speed, "naive / ours = %.1f, goal >= 20: %s; %s lines", fn.ratio > 0 ? 1 / fn.ratio : 0,
                  fn.met() ? "met" : "NOT MET", lines.c_str());
    fn.note = speed;
    gvb::bench::printFigure(fn);
    figures.push_back(fn);

    // A user restricted to ten lotteries: the ten of the range with the most sales, in usu_lote by
    // their ids, the list of codes read as the sign-in reads it.
    const std::string ids = b.value(
        "SELECT GROUP_CONCAT(id ORDER BY id) FROM (SELECT l.id FROM loterias_banca2 l JOIN historico_ganancias_rec h "
        "ON h.cod_loteria = l.codigo_lot AND h.cod_padre = '' AND h.fecha" + range +
        " GROUP BY l.id ORDER BY SUM(h.brutas) DESC LIMIT 10) x");
    b.must("UPDATE usuarios_banca SET usu_lote = " + b.q(ids) + " WHERE codigo_ban = " + b.q(who.bank) +
           " AND usuario_ban = " + b.q(who.user));
    {
        const gvb::Outcome o = d.select(gvb::Retry::Read, d.Query,
                                        QStringLiteral("SELECT IFNULL(GROUP_CONCAT(codigo_lot),") + d.Q("") +
                                            QStringLiteral(") as loter FROM loterias_banca2 WHERE FIND_IN_SET(id,(SELECT usu_lote "
                                                           "FROM usuarios_banca WHERE codigo_ban=") +
                                            d.Q(d.BDBANCA) + QStringLiteral(" AND usuario_ban=") + d.Q(d.cheuser2) +
                                            QStringLiteral("))"));
        if (!o) b.die("cannot read the user's lotteries: " + o.text().toStdString());
        d.monlote = o.value(QStringLiteral("loter"));
        o.query()->Close();
    }
    const QString restricted = TfrmRPRece2::statement(d, form.selection());
    const QString restrictedFloor =
        floorStatement(d, from, to, {}, QStringLiteral(" AND FIND_IN_SET(h.cod_loteria, ") + d.Q(d.monlote) + QStringLiteral(")"));
    const GlobalReportRows restrictedRows = run(restricted);
    const bool sameRestricted = compare("ten lotteries, ours and the floor", restrictedRows, run(restrictedFloor));
    const auto pr = gvb::bench::measurePair(runs, noReset, [&] { run(restricted); }, [&] { run(restrictedFloor); });
    figures.push_back({"global report, a user of ten lotteries", gvb::bench::median(pr.ours), gvb::bench::median(pr.floor),
                       pr.ratio(), 0, sameRestricted, std::to_string(d.monlote.count(QLatin1Char(',')) + 1) + " lotteries"});
    gvb::bench::printFigure(figures.back());
    d.monlote.clear();
    b.must("UPDATE usuarios_banca SET usu_lote = '' WHERE codigo_ban = " + b.q(who.bank) + " AND usuario_ban = " + b.q(who.user));

    // "Solo Loterias".
    form.vm2->setChecked(true);
    form.salesKindClick();
    const QString lotteriesOnly = TfrmRPRece2::statement(d, form.selection());
    const QString lotteriesFloor = floorStatement(
        d, from, to, QStringLiteral(" JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria AND SUBSTRING(l.lote_cfg, 3, 1) = '1'"));
    const GlobalReportRows lotteriesRows = run(lotteriesOnly);
    const bool sameLotteries = compare("Solo Loterias, ours and the floor", lotteriesRows, run(lotteriesFloor));
    const auto pl = gvb::bench::measurePair(runs, noReset, [&] { run(lotteriesOnly); }, [&] { run(lotteriesFloor); });
    figures.push_back({"global report, \"Solo Loterias\"", gvb::bench::median(pl.ours), gvb::bench::median(pl.floor),
                       pl.ratio(), 0, sameLotteries, ""});
    gvb::bench::printFigure(figures.back());

    d.endSession();
    if (lent) {
        b.must("DELETE FROM porcentaje_receptor WHERE codigo_age <> '0001'");
        rebuild();
    }

    gvb::bench::writeFigures(jsonPath, "global_report", figures,
                             {{"database", database},
                              {"days", from.toString(Qt::ISODate).toStdString() + " " + last},
                              {"lines", lines},
                              {"sub_bank_rows", recRows},
                              {"first_level_rows", firstRows},
                              {"runs", std::to_string(runs)}});
    for (const auto& x : figures) ok = ok && x.met();
    return ok ? 0 : 3;
}
