// How long the console's window stops answering while a long statement runs: the longest gap
// between two turns of the user-interface thread's event loop (a 1 ms timer counts them) during a
// refresh of the live monitor (TfrmAmonitor: "Todos", "Abiertas", every sign and kind, minimum 0,
// rows 1 to 1000; the call in its query thread, then the grid filled) and during the premiation of
// the "NO" draw with the most lines (the load of TfrmPremios_new: b_premiun in its query thread
// under the wait form, then its answer). Goal: at most 50 ms each. Beside each, the wall time of the
// whole refresh or load. The premiation loads the result the draw already has, or its most played
// triple: a reload leaves the same prize rows. Today's lotteries are kept open for "Abiertas" as
// bench_monitor keeps them (gvb::bench::OpenToday).
// Then the accounts' long statements as their forms run them, each from its own handler: the
// agencies' settlement sheet of the last closed day (Tfrmcargapago2, "Todos"), the agencies' final
// summary by day over 60 days ("Reportes" of TfrmResumenfinal, its preview taken by a print
// recorder) and the management summary of the head bank's sub-banks over 30 days (TfrmRes_Ger).
// Whatever a handler leaves to a query thread is waited for; what it runs on the window's thread
// counts as a stall.
//   bench/run makes the data;  bench_ui_stall [runs] [database] [json]   (3 runs, gvb_bench)
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "accounts/Resumenfinal.h"
#include "accounts/cargapago2.h"
#include "bench/Console.h"
#include "bench/GlobalReport.h"
#include "bench/ImportDay.h"
#include "core/Data.h"
#include "expenses/ExpenseForms.h"
#include "expenses/Gastosvar.h"
#include "expenses/ReporteGas.h"
#include "expenses/ReporteGas2.h"
#include "expenses/Res_Ger.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/Preve.h"
#include "platform/Report.h"
#include "core/QueryThread.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "prizes/PrizeLoading.h"
#include "sales/Amonitor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

constexpr double kGoalMs = 50;

struct Stall {
    double longestMs = 0;
    double wallS = 0;
};

// Runs `start`, then turns the event loop until `done()`; the longest gap between two turns.
Stall measure(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer wall, gap;
    Stall s;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        s.longestMs = std::max(s.longestMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    wall.start();
    tick.start();
    gap.start();
    start();
    s.longestMs = std::max(s.longestMs, gap.nsecsElapsed() / 1e6);   // what start() itself took
    gap.restart();
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The rows reach the grid in the completion: wait for the worker to be gone too.
    while (TQueryThread::Alive() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    s.longestMs = std::max(s.longestMs, gap.nsecsElapsed() / 1e6);
    tick.stop();
    s.wallS = wall.nsecsElapsed() / 1e9;
    return s;
}

Figure stallFigure(const std::string& name, const std::vector<Stall>& runs, std::string note) {
    std::vector<double> ms, wall;
    for (const Stall& s : runs) ms.push_back(s.longestMs), wall.push_back(s.wallS);
    std::sort(ms.begin(), ms.end());
    std::sort(wall.begin(), wall.end());
    Figure f;
    f.name = name;
    // "ours" is the median longest stall in seconds; the goal is checked on the worst run.
    f.ours = ms[ms.size() / 2] / 1000;
    f.floor = kGoalMs / 1000;
    f.ratio = ms.back() / kGoalMs;
    f.goal = 1;
    char buf[160];
    std::snprintf(buf, sizeof buf, "longest stall median %.1f ms, worst %.1f ms; whole run median %.2f s", ms[ms.size() / 2],
                  ms.back(), wall[wall.size() / 2]);
    f.note = buf + (note.empty() ? std::string() : "; " + note);
    return f;
}

// The import of an other system's day from workbooks LibreOffice wrote, from the form's own
// handlers: "Pre-Visualizar" of 50,000 lines (the file read in its query thread, then the grid
// filled) and "Procesar" of 2,000 (the confirmation answered, the lines sent and the day closed in
// its query thread).
// What it set up is removed afterwards, the day deleted as the console deletes it.
void importStalls(DbBench& b, TfrmData& d, const gvb::bench::ConsoleLogin& who, gvb::ui::DialogRecorder& boxes,
                  std::vector<Figure>& figures) {
    const int kLines = gvb::bench::smoke() ? 1000 : 50000;
    registerOtherSystemsForms();   // the confirmation opens through the registry
    gvb::bench::ImportDay day(b, kLines);
    QTemporaryDir dir;
    const std::string book = day.workbook(dir.path(), kLines), small = day.workbook(dir.path(), std::min(kLines, 2000));
    {
        const gvb::bench::ImportDay::Confirmations confirmations;
        TfrmPreve form;
        form.show();
        form.fecha->setDate(QDate::fromString(QString::fromStdString(day.day()), Qt::ISODate));
        form.systems.ajustes->setCurrentIndex(form.systems.ajustes->findText(gvb::bench::ImportDay::kName));
        // One run of the import: its "Procesar" takes minutes.
        std::vector<Stall> preview, process;
        {
            const int i = 0;
            form.xruta->setText(QString::fromStdString(book));
            boxes.clear();
            preview.push_back(measure([&] { form.busco->click(); }, [&] { return !form.busy(); }));
            if (form.Lista->RowCount() != kLines) b.die("the import's preview showed " + boxes.last().toStdString());
            // "Procesar" of the day of 2,000 lines: what the window does while lines go does not
            // grow with them (a gauge step per call of 500), and 50,000 take most of an hour here.
            form.xruta->setText(QString::fromStdString(small));
            form.busco->click();
            while (form.busy() || TQueryThread::Alive() > 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            process.push_back(measure([&] { form.proce->click(); }, [&] { return !form.busy(); }));
            if (boxes.last() != QStringLiteral("Se Ejecutaron Correctamente los Calculos..."))
                b.die("the import's Procesar answered " + boxes.last().toStdString());
            std::printf("import run %d: preview longest stall %.1f ms, %.2f s; Procesar %.1f ms, %.2f s\n", i + 1,
                        preview.back().longestMs, preview.back().wallS, process.back().longestMs, process.back().wallS);
        }
        figures.push_back(stallFigure("import preview, " + std::to_string(kLines) + " lines: longest event-loop stall",
                                      preview, "the workbook read, the grid filled"));
        gvb::bench::printFigure(figures.back());
        figures.push_back(
            stallFigure("import Procesar, " + std::to_string(std::min(kLines, 2000)) + " lines: longest event-loop stall",
                        process, "the lines sent and the day closed"));
        gvb::bench::printFigure(figures.back());
        form.close();
    }
    day.restore(d.Loteria, who);
}

}  // namespace

int main(int argc, char** argv) {
    const auto [runs, database, jsonPath] = gvb::bench::consoleBenchArgs(argc, argv, 3, "bench_ui_stall.json");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    DbBench b("bench_ui_stall");
    b.connect(database);
    const gvb::bench::ConsoleLogin who = gvb::bench::prepareConsole(b);
    gvb::ui::DialogRecorder boxes;   // an answer's message is recorded, never shown
    TfrmData d;
    frmData = &d;
    gvb::bench::signInDataModule(b, d, database, who);
    d.BDID = QString::fromStdString(who.token);
    std::vector<Figure> figures;

    // The monitor: every open lottery of today for the whole bank.
    {
        gvb::bench::OpenToday hours(b);
        const long long lines = b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = hoy()");
        TfrmAmonitor f;
        f.cLoteriar->setText(QStringLiteral("Todos"));
        f.L2->setChecked(true);
        f.N1->setChecked(true);
        f.s1->setChecked(true);
        f.montoMinimo->setText(QStringLiteral("0"));
        std::vector<Stall> all;
        for (int i = 0; i < runs; ++i) {
            all.push_back(measure([&] { f.Rellenar(); }, [&] { return !f.busy(); }));
            std::printf("monitor run %d: longest stall %.1f ms, %.2f s, total %s\n", i + 1, all.back().longestMs,
                        all.back().wallS, f.totalVentas->text().toStdString().c_str());
        }
        hours.restore();
        figures.push_back(stallFigure("monitor refresh: longest event-loop stall", all,
                                      std::to_string(lines) + " lines today; " + hours.note()));
        gvb::bench::printFigure(figures.back());
    }

    // The premiation of the "NO" draw with the most lines.
    {
        std::vector<gvb::db::ResultSet> rs;
        b.must("SELECT h.cod_loteria, h.fecha, COUNT(*) AS n FROM historico_ren_tickets h "
               "JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria AND UPPER(l.signo_lot) = 'NO' "
               "WHERE h.fecha >= hoy() - INTERVAL 20 DAY "
               "GROUP BY h.cod_loteria, h.fecha ORDER BY n DESC LIMIT 1", &rs);
        if (rs.empty() || rs[0].rows.empty()) b.die("no lines of a \"NO\" lottery in the history (bench/run)");
        const std::string L = *rs[0].rows[0][0], D = *rs[0].rows[0][1], lines = *rs[0].rows[0][2];
        std::string N = b.value("SELECT TRIM(numero) FROM historico_banca WHERE fecha = " + b.q(D) +
                                " AND cod_loteria = " + b.q(L));
        if (N.size() != 3)
            N = b.value("SELECT TRIM(numero) FROM historico_ren_tickets WHERE fecha = " + b.q(D) + " AND cod_loteria = " +
                        b.q(L) + " AND tipo = 1 AND valida = 1 GROUP BY TRIM(numero) ORDER BY COUNT(*) DESC LIMIT 1");
        std::printf("draw %s of %s: %s lines, result %s\n", L.c_str(), D.c_str(), lines.c_str(), N.c_str());
        std::vector<Stall> all;
        for (int i = 0; i < runs; ++i) {
            bool finished = false;
            gvb::prizes::LoadOutcome got = gvb::prizes::LoadOutcome::Stop;
            all.push_back(measure(
                [&] {
                    gvb::prizes::loadResultInBackground(d, QString::fromStdString(D), QString::fromStdString(L),
                                                        QString::fromStdString(N), QString(),
                                                        [&](gvb::prizes::LoadOutcome o, int) {
                                                            got = o;
                                                            finished = true;
                                                        });
                },
                [&] { return finished; }));
            if (got != gvb::prizes::LoadOutcome::Loaded)
                b.die("the load did not settle: " + boxes.last().toStdString());
            std::printf("premiation run %d: longest stall %.1f ms, %.2f s\n", i + 1, all.back().longestMs, all.back().wallS);
        }
        figures.push_back(stallFigure("premiation of a draw: longest event-loop stall", all, lines + " lines"));
        gvb::bench::printFigure(figures.back());
    }

    // The accounts' sheet and summaries of the last closed day.
    {
        const std::string last = b.value("SELECT MAX(fecha) FROM cierre_dia");
        if (last.empty()) b.die("no closed day (bench/run settles thirty)");
        const QDate day = QDate::fromString(QString::fromStdString(last), Qt::ISODate);
        gvb::report::PrintRecorder prints;   // the summary's preview is kept, never shown
        auto handler = [&](const std::string& name, const std::function<void()>& start, const std::function<int()>& shown,
                           std::string note) {
            std::vector<Stall> all;
            for (int i = 0; i < runs; ++i) {
                all.push_back(measure(start, [] { return true; }));
                std::printf("%s run %d: longest stall %.1f ms, %.2f s, %d rows shown\n", name.c_str(), i + 1,
                            all.back().longestMs, all.back().wallS, shown());
                if (shown() <= 0) b.die(name + " showed nothing: " + boxes.last().toStdString());
            }
            figures.push_back(stallFigure(name + ": longest event-loop stall", all, note));
            gvb::bench::printFigure(figures.back());
        };

        Tfrmcargapago2 sheet;
        sheet.show();
        sheet.fecha->setDate(day);
        handler("settlement sheet of the agencies", [&] { sheet.Rellenar(QString()); },
                [&] { return sheet.Tabla->RowCount(); },
                b.value("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = " + b.q(last)) + " day rows of " + last);
        sheet.close();

        TfrmResumenfinal summary;
        summary.show();
        summary.rb1->setChecked(true);
        summary.fecha->setDate(day.addDays(-59));
        summary.fecha2->setDate(day);
        handler("final summary by day, 60 days", [&] { prints.jobs.clear(); summary.cmdReporte->click(); },
                [&] { return static_cast<int>(prints.jobs.size()); },
                b.value("SELECT COUNT(*) FROM historico_pendiente WHERE fecha BETWEEN " +
                        b.q(day.addDays(-59).toString(Qt::ISODate).toStdString()) + " AND " + b.q(last)) +
                    " day rows in the range");
        summary.close();

        TfrmRes_Ger management;
        management.show();
        while (TQueryThread::Alive() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        management.rb1->setChecked(true);
        management.fecha->setDate(day.addDays(-29));
        management.fecha2->setDate(day);
        handler(
            "management summary, 30 days", [&] { management.cmdProcesar->click(); },
            [&] { return management.Tabla->RowCount(); }, "the head bank's sub-banks");
        management.close();
    }

    // The expenses of the head bank: the expense summary as the management summary opens it (its
    // first fill in FormShow), its two drills (the level below the grouping with the most expenses,
    // and that grouping's expense list) and a year's list of "Gastos Varios" in bolivars. The year
    // holds 8,077 expenses: the data's month, and expenses over the eleven months before it written
    // for the run and removed afterwards.
    {
        registerExpenseForms();   // the summary's chart and its drills open through the registry
        const long long yearSize = gvb::bench::smoke() ? 1200 : 8077;   // a smoke run still fills in slices
        // The server's business date: the benchmark's data module signs in without the console's dates.
        const QDate today = QDate::fromString(QString::fromStdString(b.value("SELECT hoy()")), Qt::ISODate);
        const std::string bank = d.BDBANCA.toStdString(), year = "hoy() - INTERVAL 364 DAY";
        const std::string mark = "Gasto del año (bench_ui_stall) ";
        const auto yearList = [&] {
            return b.number("SELECT COUNT(*) FROM gastosgene WHERE codigo_ban = " + b.q(bank) + " AND fecha BETWEEN " +
                            year + " AND hoy() AND JSON_VALUE(gasto_data, '$.moneda') = 'BS'");
        };
        const long long have = yearList();
        if (have == 0) b.die("the head bank has no expenses (bench/run writes them: bench/gastos.sql)");
        b.must(
            "INSERT INTO gastosgene (fecha, fechah, descripcion, monto, tip_gas, est, fecha_est, codigo_ban, gasto_data) "
            "WITH d (i) AS (SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 "
            "UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9), "
            "k (i) AS (SELECT a.i + 10 * b.i + 100 * c.i + 1000 * e.i FROM d a, d b, d c, d e) "
            "SELECT hoy() - INTERVAL 30 + k.i % 334 DAY, TIMESTAMP(hoy() - INTERVAL 30 + k.i % 334 DAY, '09:00:00'), "
            "CONCAT(" +
            b.q(mark) +
            ", k.i + 1), ROUND(50 + k.i * 37 % 900, 2), g.tip_gas, ELT(k.i % 3 + 1, 'P', 'C', 'V'), "
            "NULL, " +
            b.q(bank) +
            ", '{\"moneda\" : \"BS\" }' FROM k JOIN (SELECT tip_gas, ROW_NUMBER() OVER "
            "(ORDER BY tip_gas) - 1 AS n, COUNT(*) OVER () AS c FROM (SELECT DISTINCT tip_gas FROM gastosgene WHERE "
            "codigo_ban = " +
            b.q(bank) + ") t) g ON g.n = k.i % g.c WHERE k.i < " + std::to_string(std::max(0LL, yearSize - have)));
        const long long listed = yearList();

        TfrmReporteGas summary;
        summary.fecha->setDate(today.addDays(-29));
        summary.fecha2->setDate(today);
        summary.monedaFija->setText(QStringLiteral("BS"));
        auto opened = [&](const std::string& name, QWidget& form, const std::function<int()>& shown,
                          const std::string& note) {
            std::vector<Stall> all;
            for (int i = 0; i < runs; ++i) {
                form.hide();
                all.push_back(measure([&] { form.show(); }, [] { return true; }));
                std::printf("%s run %d: longest stall %.1f ms, %.2f s, %d rows shown\n", name.c_str(), i + 1,
                            all.back().longestMs, all.back().wallS, shown());
                if (shown() <= 0) b.die(name + " showed nothing: " + boxes.last().toStdString());
            }
            figures.push_back(stallFigure(name + ": longest event-loop stall", all, note));
            gvb::bench::printFigure(figures.back());
        };
        opened(
            "expense summary opened from the management summary", summary, [&] { return summary.Tabla->RowCount(); },
            "30 days, bolivars, every state");
        int top = 0;
        for (int r = 1; r < summary.Tabla->RowCount(); ++r)
            if (summary.Tabla->text(QStringLiteral("cant"), r).toInt() >
                summary.Tabla->text(QStringLiteral("cant"), top).toInt())
                top = r;
        for (const bool list : {false, true}) {
            TfrmReporteGas2 drill;
            drill.setInput({summary.filter(), summary.Tabla->text(QStringLiteral("idg"), top),
                            summary.Tabla->text(QStringLiteral("des"), top),
                            list ? TfrmReporteGas2::kExpenseList : TfrmReporteGas2::kNextLevel});
            opened(
                list ? "expense drill, the expense list of a grouping" : "expense drill, the level below a grouping", drill,
                [&] { return (list ? drill.Tabla : drill.Tabla2)->RowCount(); },
                summary.Tabla->text(QStringLiteral("cant"), top).toStdString() + " expenses in the grouping");
        }
        summary.close();

        TFrmGastosvar expenses;
        expenses.show();
        expenses.fecha->setDate(today.addDays(-364));
        expenses.fecha2->setDate(today);
        expenses.xmoneda->setCurrentIndex(expenses.xmoneda->findText(QStringLiteral("BS")));
        std::vector<Stall> all;
        for (int i = 0; i < runs; ++i) {
            all.push_back(measure([&] { expenses.cmdProcesar->click(); }, [&] { return !expenses.filling(); }));
            std::printf("year's expense list run %d: longest stall %.1f ms, %.2f s, %d rows shown\n", i + 1,
                        all.back().longestMs, all.back().wallS, expenses.Tabla->RowCount());
        }
        figures.push_back(stallFigure("a year's expense list (Gastos Varios): longest event-loop stall", all,
                                      std::to_string(listed) + " expenses listed"));
        gvb::bench::printFigure(figures.back());
        expenses.close();
        b.must("DELETE FROM gastosgene WHERE codigo_ban = " + b.q(bank) + " AND descripcion LIKE " + b.q(mark + "%"));
    }

    importStalls(b, d, who, boxes, figures);

    gvb::bench::writeFigures(jsonPath, "bench_ui_stall", figures, {{"runs", std::to_string(runs)}});
    for (const Figure& f : figures)
        if (!f.met()) return 3;
    return 0;
}
