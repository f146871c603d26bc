// The accounts' sheets and summaries as the console builds them, each against a floor that answers
// the same rows: the console's own statement code (the settlement sheet's form, the final summaries'
// and the management summary's statement functions) run through the data module on the console's
// account, every row read; the floor is the same statement with its per-row functions (owner, name,
// debt limit, "is under this sub-bank", last balance) replaced by joins on the agencies, the
// sub-banks, the tree table (arbol_rec) and the day rows themselves. Goal: at most 2 times each.
//   - the agencies' sheet of the last closed day, for all agencies and for one sub-bank (the one
//     whose sub-tree holds closest to 200 agencies);
//   - the agencies' final summary over 30 and 60 days: by day and by agency, for all and for that
//     sub-bank;
//   - the management summary of the head bank's sub-banks over 30 days, by sub-bank;
//   - the expense summary of the head bank over the last 30 days (its top level and the level below
//     its first concept), every state, in bolivars: the floor finds each expense's concept at the
//     level asked by joining its concept's parent and grandparent (bench/gastos.sql's trees are three
//     deep) instead of walking the tree.
// A figure is the median of the runs, each member timed in alternating order; a statement of a few
// milliseconds is executed several times a run (the figure is per execution).
// Rows are compared on their key and the columns the floor gives (a summary by day also selects
// per-agency columns outside its grouping, whose values the server picks from any row).
//   bench/run makes the data;  bench_sheets [runs] [database] [json]   (5 runs, gvb_bench)
#include "accounts/FinalSummary.h"
#include "accounts/cargapago2.h"
#include "bench/Console.h"
#include "bench/GlobalReport.h"
#include "core/Data.h"
#include "expenses/ManagementSql.h"
#include "expenses/SummarySql.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <map>

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

using Rows = std::map<QString, QStringList>;

// Every row of `sql` through the data module: key column -> the named columns as texts.
Rows readRows(DbBench& b, TfrmData& d, const QString& sql, const QString& key, const QStringList& columns) {
    Rows rows;
    const gvb::Outcome o = d.select(gvb::Retry::Read, d.Query, sql);
    if (!o) b.die("the statement failed: " + o.text().toStdString() + "\n  in: " + sql.left(600).toStdString());
    gvb::Query* q = o.query();
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList v;
        for (const QString& c : columns) v << q->FieldByName(c).AsString();
        rows[q->FieldByName(key).AsString()] = v;
    }
    q->Close();
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    const auto [runs, database, jsonPath] = gvb::bench::consoleBenchArgs(argc, argv, 5, "bench_sheets.json");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    DbBench b("bench_sheets");
    b.connect(database);

    const std::string last = b.value("SELECT MAX(fecha) FROM cierre_dia");
    if (last.empty()) b.die("no closed day (bench/run settles thirty)");
    const QDate day = QDate::fromString(QString::fromStdString(last), Qt::ISODate);
    // The sub-bank whose sub-tree holds closest to 200 agencies.
    const std::string sub = b.value(
        "SELECT t.ancestro FROM arbol_rec t JOIN agencias_banca a ON a.codigo_ban = t.codigo "
        "WHERE t.ancestro <> '0001' GROUP BY t.ancestro ORDER BY ABS(COUNT(*) - 200), t.ancestro LIMIT 1");
    const std::string subAgencies = b.value(
        "SELECT COUNT(*) FROM arbol_rec t JOIN agencias_banca a ON a.codigo_ban = t.codigo WHERE t.ancestro = " + b.q(sub));
    const std::string dayRows = b.value("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = " + b.q(last));
    std::printf("day %s: %s agency rows; sub-bank %s with %s agencies\n", last.c_str(), dayRows.c_str(), sub.c_str(),
                subAgencies.c_str());

    const gvb::bench::ConsoleLogin who = gvb::bench::prepareConsole(b);
    gvb::ui::DialogRecorder boxes;
    TfrmData d;
    frmData = &d;
    gvb::bench::signInDataModule(b, d, database, who);
    d.BDID = QString::fromStdString(who.token);

    std::vector<Figure> figures;
    bool ok = true;
    auto pair = [&](const std::string& name, const QString& ours, const QString& floor, const QString& key,
                    const QStringList& columns, std::string note) {
        const Rows a = readRows(b, d, ours, key, columns);
        const Rows f = readRows(b, d, floor, key, columns);
        int differ = 0;
        for (const auto& [k, v] : a) {
            const auto it = f.find(k);
            if (it == f.end() || it->second != v) {
                if (++differ <= 3)
                    std::printf("  %s: %s differs: ours %s, floor %s\n", name.c_str(), k.toUtf8().constData(),
                                v.join(QLatin1Char('|')).toUtf8().constData(),
                                it == f.end() ? "none" : it->second.join(QLatin1Char('|')).toUtf8().constData());
            }
        }
        for (const auto& [k, v] : f)
            if (!a.count(k)) ++differ;
        // A statement of a few milliseconds is timed over enough executions to fill about 0.2 s, so
        // that one pause of a busy machine does not decide its figure: each run times `reps` of them.
        const double once = std::max(gvb::bench::measure([&] { readRows(b, d, ours, key, columns); }).wall,
                                     gvb::bench::measure([&] { readRows(b, d, floor, key, columns); }).wall);
        const int reps = std::clamp(static_cast<int>(0.2 / std::max(once, 1e-4)), 1, 50);
        auto repeat = [&](const QString& sql) {
            for (int i = 0; i < reps; ++i) readRows(b, d, sql, key, columns);
        };
        const auto p = gvb::bench::measurePair(
            runs, [] {}, [&] { repeat(ours); }, [&] { repeat(floor); });
        Figure fig{name,
                   gvb::bench::median(p.ours) / reps,
                   gvb::bench::median(p.floor) / reps,
                   p.ratio(),
                   2,
                   differ == 0 && !a.empty(),
                   std::to_string(a.size()) + " rows; " + note +
                       (reps > 1 ? "; " + std::to_string(reps) + " executions a run" : "")};
        gvb::bench::printFigure(fig);
        ok = ok && fig.met();
        figures.push_back(fig);
    };

    // The agencies' sheet of the day, its statement taken from the form.
    {
        Tfrmcargapago2 form;
        form.show();
        form.fecha->setDate(day);
        form.fec1 = day.toString(Qt::ISODate);
        const QString dayQ = d.Q(form.fec1);
        const QStringList cols = {QStringLiteral("reso"), QStringLiteral("nombre_age"), QStringLiteral("pendiente"),
                                  QStringLiteral("pagos"), QStringLiteral("ajustes"), QStringLiteral("util_dia"),
                                  QStringLiteral("saldo"), QStringLiteral("max")};
        const QString floorAll =
            QStringLiteral("SELECT a.codigo_ban AS reso, h.cod_agencia, a.nombre_age, h.pendiente, h.pagos, h.ajustes, "
                           "h.util_dia, h.saldo, a.max_deuda AS max, 0 AS df FROM historico_pendiente h "
                           "JOIN agencias_banca a ON a.codigo_age = h.cod_agencia WHERE h.fecha = ") +
            dayQ;
        pair("agencies' sheet, one day, all", form.statement(), floorAll + QStringLiteral(" ORDER BY reso, h.cod_agencia"),
             QStringLiteral("cod_agencia"), cols, dayRows + " day rows");
        form.cLoteriar->setText(QString::fromStdString(sub) + QStringLiteral(" X"));
        if (form.receiver.all()) b.die("the sheet's receiver did not take the sub-bank");
        pair("agencies' sheet, one day, one sub-bank", form.statement(),
             floorAll + QStringLiteral(" AND a.codigo_ban IN (SELECT codigo FROM arbol_rec WHERE ancestro = ") +
                 d.Q(QString::fromStdString(sub)) + QStringLiteral(") ORDER BY reso, h.cod_agencia"),
             QStringLiteral("cod_agencia"), cols, sub + ", " + subAgencies + " agencies");
        form.close();
    }

    // The agencies' final summaries.
    const QStringList sums = {QStringLiteral("brutas"), QStringLiteral("netas"), QStringLiteral("premios"),
                              QStringLiteral("ajustes"), QStringLiteral("presta"), QStringLiteral("pendi"),
                              QStringLiteral("pagos"), QStringLiteral("saldo")};
    for (const int days : {30, 60}) {
        for (const bool bySub : {false, true}) {
            for (const auto g : {gvb::acc::SummaryGrouping::Fecha, gvb::acc::SummaryGrouping::Codigo}) {
                gvb::acc::SummaryFilter f;
                f.grouping = g;
                f.from = day.addDays(1 - days);
                f.to = day;
                if (bySub) f.receiver = QString::fromStdString(sub);
                const bool byDay = g == gvb::acc::SummaryGrouping::Fecha;
                QString floor = QStringLiteral(
                                    "SELECT h.fecha, h.cod_agencia, SUM(h.vb) AS brutas, SUM(h.por) AS netas, "
                                    "SUM(h.premios) AS premios, SUM(h.ajustes + h.varios) AS ajustes, SUM(h.prestamos) AS "
                                    "presta, SUM(h.pendiente) AS pendi, SUM(h.pagos) AS pagos, SUM(h.saldo) AS saldo") +
                                (byDay ? QString() : QStringLiteral(", a.nombre_age")) +
                                QStringLiteral(" FROM historico_pendiente h") +
                                (bySub || !byDay ? QStringLiteral(" JOIN agencias_banca a ON a.codigo_age = h.cod_agencia")
                                                 : QString()) +
                                QStringLiteral(" WHERE h.fecha >= ") + d.Q(f.from) + QStringLiteral(" AND h.fecha <= ") +
                                d.Q(f.to);
                if (bySub) floor += QStringLiteral(" AND a.codigo_ban = ") + d.Q(f.receiver);
                floor += byDay ? QStringLiteral(" GROUP BY h.fecha") : QStringLiteral(" GROUP BY h.cod_agencia");
                QStringList cols = sums;
                if (!byDay) cols << QStringLiteral("nombre_age");
                const std::string name = std::string("final summary, ") + std::to_string(days) + " days, by " +
                                         (byDay ? "day" : "agency") + (bySub ? ", one sub-bank" : ", all");
                pair(name, gvb::acc::agencySummaryStatement(d, f), floor,
                     byDay ? QStringLiteral("fecha") : QStringLiteral("cod_agencia"), cols,
                     b.value("SELECT COUNT(*) FROM historico_pendiente WHERE fecha BETWEEN " +
                             b.q(f.from.toString(Qt::ISODate).toStdString()) + " AND " + b.q(last)) +
                         " day rows in the range");
            }
        }
    }

    // The management summary of the head bank's sub-banks, by sub-bank, over 30 days: the balance
    // before the first day and after the last from the day rows themselves.
    {
        const QDate from = day.addDays(-29);
        const QString a = d.Q(from), z = d.Q(day);
        const QString floor =
            QStringLiteral("SELECT h.cod_agencia, n.nombre_ban AS nombre, IFNULL(p.saldo, 0) AS pendiente, SUM(h.vb) AS brutas, "
                           "SUM(h.vb - h.vn) AS por, SUM(h.premios) AS premios, SUM(h.pagos) AS pagos, SUM(h.ajustes) AS "
                           "ajustes, SUM(h.util_dia) AS util_dia, IFNULL(s.saldo, 0) AS saldo "
                           "FROM historico_pendiente_rec h JOIN datos_banca n ON n.codigo_ban = h.cod_agencia "
                           "LEFT JOIN (SELECT x.cod_agencia, x.saldo FROM historico_pendiente_rec x JOIN (SELECT cod_agencia, "
                           "MAX(fecha) AS f FROM historico_pendiente_rec WHERE fecha < ") +
            a + QStringLiteral(" AND cod_padre = '' GROUP BY cod_agencia) m ON m.cod_agencia = x.cod_agencia AND m.f = x.fecha) p "
                               "ON p.cod_agencia = h.cod_agencia "
                               "LEFT JOIN (SELECT x.cod_agencia, x.saldo FROM historico_pendiente_rec x JOIN (SELECT cod_agencia, "
                               "MAX(fecha) AS f FROM historico_pendiente_rec WHERE fecha <= ") +
            z + QStringLiteral(" AND cod_padre = '' GROUP BY cod_agencia) m ON m.cod_agencia = x.cod_agencia AND m.f = x.fecha) s "
                               "ON s.cod_agencia = h.cod_agencia "
                               "WHERE h.fecha BETWEEN ") +
            a + QStringLiteral(" AND ") + z + QStringLiteral(" AND h.cod_padre = '' GROUP BY h.cod_agencia");
        pair("management summary, 30 days, by sub-bank", gvb::expenses::managementStatement(d, from, day, false, QString(), false),
             floor, QStringLiteral("cod_agencia"),
             {QStringLiteral("nombre"), QStringLiteral("pendiente"), QStringLiteral("brutas"), QStringLiteral("por"),
              QStringLiteral("premios"), QStringLiteral("pagos"), QStringLiteral("ajustes"), QStringLiteral("util_dia"),
              QStringLiteral("saldo")},
             "the head bank's first level");
    }

    // The expense summary of the head bank over the last 30 days.
    {
        const std::string bank = "0001";
        gvb::expenses::SummaryFilter f{day.addDays(-29), day, QStringLiteral("Todos"), QStringLiteral("BS"),
                                       QString::fromStdString(bank)};
        const std::string expenses = b.value("SELECT COUNT(*) FROM gastosgene WHERE codigo_ban = " + b.q(bank) +
                                             " AND fecha BETWEEN " + b.q(f.from.toString(Qt::ISODate).toStdString()) +
                                             " AND " + b.q(last));
        if (expenses == "0") b.die("the head bank has no expenses (bench/run writes them: bench/gastos.sql)");
        const std::string first = b.value("SELECT MIN(id) FROM gastos_concepto WHERE banca = " + b.q(bank) +
                                          " AND id_pad = 0 AND tipo = '0'");
        for (const std::string& parent : {std::string("0"), first}) {
            const QString k = d.Q(QString::fromStdString(bank)), p = d.Q(QString::fromStdString(parent));
            // The concept, its parent and its grandparent of the bank; the one right below the level.
            auto at = [&](const char* c) {
                return QStringLiteral("IF(%1.id_pad = %2, %1.id, NULL)").arg(QLatin1String(c), p);
            };
            const QString floor =
                QStringLiteral(
                    "SELECT x.idg, n.descripcion AS des, SUM(x.monto) AS monto, COUNT(*) AS cant, n.tipo AS tp "
                    "FROM (SELECT g.monto, COALESCE(") +
                at("c1") + QStringLiteral(", ") + at("c2") + QStringLiteral(", ") + at("c3") +
                (parent == "0" ? QStringLiteral(", g.tip_gas") : QString()) +
                QStringLiteral(") AS idg FROM gastosgene g JOIN gastos_concepto c1 ON c1.id = g.tip_gas AND c1.banca = ") +
                k + QStringLiteral(" LEFT JOIN gastos_concepto c2 ON c2.id = c1.id_pad AND c2.banca = ") + k +
                QStringLiteral(" LEFT JOIN gastos_concepto c3 ON c3.id = c2.id_pad AND c3.banca = ") + k +
                QStringLiteral(" WHERE g.codigo_ban = ") + k + QStringLiteral(" AND g.fecha BETWEEN ") + d.Q(f.from) +
                QStringLiteral(" AND ") + d.Q(f.to) + QStringLiteral(" AND JSON_VALUE(g.gasto_data, '$.moneda') = ") +
                d.Q(f.currency) + QStringLiteral(") x JOIN gastos_concepto n ON n.id = x.idg GROUP BY x.idg");
            pair(parent == "0" ? "expense summary, 30 days, top level" : "expense summary, 30 days, one concept's level",
                 gvb::expenses::levelStatement(d, f, QString::fromStdString(parent)), floor, QStringLiteral("idg"),
                 {QStringLiteral("des"), QStringLiteral("monto"), QStringLiteral("cant"), QStringLiteral("tp")},
                 expenses + " expenses of " + bank + " in the range" +
                     (parent == "0" ? std::string() : ", below concept " + parent) + "; " +
                     b.value("SELECT COUNT(*) FROM gastos_concepto") + " concepts of " +
                     b.value("SELECT COUNT(DISTINCT banca) FROM gastos_concepto") + " banks");
        }
    }

    gvb::bench::writeFigures(jsonPath, "bench_sheets", figures,
                             {{"database", database}, {"day", last}, {"sub-bank", sub}, {"runs", std::to_string(runs)}});
    return ok ? 0 : 3;
}
