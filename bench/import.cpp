// The import of an other system's day ("IMPORTAR JUGADA", TfrmPreve) on the bench bank, from
// workbooks of 2,000 and of 50,000 lines that LibreOffice wrote (bench/ImportDay.h: the system, its
// codes and the workbooks):
//  - the preview: the file read by the system's layout into the preview's lines, the console's own
//    code (othersys/ImportPreview: readPreview, readSheet then build), against only unzipping the sheet's XML
//    and its shared strings (libzip and the reader's own inflater: bench/Unzip.h); wall time (processor time
//    beside it), in this process, alternating (a day of
//    2,000 lines read ten times a run). Goal: at most 2x.
//  - "Procesar": the form's own handler on a console signed in for real (the confirmation answered,
//    the lines sent and the day closed in its query thread), against writing the rows it left
//    (the day's rows of historico_sistemas_age and historico_sistemas_rec, and the postings in
//    cargos_varios and cargos_varios_rec) into the same tables as multi-row INSERTs in one
//    transaction. The rows of both are compared. Goal: within 3x. Beside it, how long the lines
//    took before the closing began (the gauge full).
// Before each run the day's rows of the system are removed; the preview is made again (untimed).
//   bench/run makes the bank;  bench_import [runs] [database] [json] [lines]   (3 runs, gvb_bench;
//   "Procesar" of the days of at most `lines` lines, 50,000 unless told)
//   bench_import --preview [runs] [json]: the preview's figures alone, with no database (the
//   workbooks' codes made up, the layout the bench system's own)
#include "bench/Console.h"
#include "bench/GlobalReport.h"
#include "bench/ImportDay.h"
#include "core/Data.h"
#include "core/QueryThread.h"
#include "othersys/ImportPreview.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/Preve.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include "bench/Unzip.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

using gvb::bench::DbBench;
using gvb::bench::Figure;
namespace pv = gvb::othersys::preview;

namespace {

// The sheet's XML and its shared strings (where LibreOffice keeps the texts: the codes) unzipped,
// nothing parsed, with the reader's own inflater.
std::uint64_t unzipSheet(const std::string& file) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z) return 0;
    std::uint64_t n = 0;
    std::vector<std::uint8_t> buf;
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) n += gvb::bench::unzipPart(z, part, buf);
    zip_discard(z);
    return n;
}

pv::Layout layoutOf(const DbBench& b, const pv::LayoutRow& row) {
    const pv::LayoutResult l = pv::layoutOf(row);
    if (!l.layout) b.die("the system's layout: " + l.problem);
    return *l.layout;
}

// The system's layout as the form reads it from its row.
pv::Layout layoutOf(DbBench& b, const std::string& id) {
    std::vector<gvb::db::ResultSet> rs;
    b.must("SELECT linea_ini, cargo_data, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10 FROM cargos_concepto WHERE id = " + id,
           &rs);
    const auto& r = rs[0].rows.at(0);
    pv::LayoutRow row;
    row.lineaIni = *r[0];
    row.cargoData = r[1].value_or(std::string());
    for (int i = 1; i <= 10; ++i) row.c[i] = *r[i + 1];
    return layoutOf(b, row);
}

Figure previewFigure(const DbBench& b, const pv::Layout& layout, const std::string& book, int lines, int runs) {
    // Wall time is the figure (what the staff wait, the sheet's inflating overlapping its reading on
    // a thread of its own); processor time, both threads counted, stands beside it.
    std::vector<double> ours, floor, oursCpu, floorCpu;
    std::size_t kept = 0;
    int marked = 0;
    std::uint64_t bytes = 0;
    // A small day takes a few milliseconds: each run repeats it, so that a run lasts some 20 ms
    // for both members alike, and a tick or a cold cache weighs little in it.
    const int repeats = std::max(1, 20000 / lines);
    auto one = [&] {
        const gvb::bench::Run run = gvb::bench::measure([&] {
            for (int r = 0; r < repeats; ++r) {
                pv::PreviewResult read = pv::readPreview(book, layout);
                if (!read.preview) b.die("the preview: " + read.problem);
                const pv::Preview& p = *read.preview;
                kept = p.rows.size();
                marked = p.marked();
            }
        });
        ours.push_back(run.wall / repeats);
        oursCpu.push_back(run.seconds / repeats);
    };
    auto bare = [&] {
        const gvb::bench::Run run = gvb::bench::measure([&] {
            for (int r = 0; r < repeats; ++r) bytes = unzipSheet(book);
        });
        floor.push_back(run.wall / repeats);
        floorCpu.push_back(run.seconds / repeats);
    };
    one(), bare();   // warm-up
    ours.clear(), floor.clear(), oursCpu.clear(), floorCpu.clear();
    for (int i = 0; i < std::max(runs, 5); ++i) {
        if (i % 2 == 0)
            one(), bare();
        else
            bare(), one();
    }
    Figure f;
    f.name = "import preview, " + std::to_string(lines) + " lines";
    f.ours = gvb::bench::median(ours);
    f.floor = gvb::bench::median(floor);
    f.ratio = f.ours / f.floor;
    f.goal = 2;
    f.sameRows = kept == static_cast<std::size_t>(lines) && marked == 0 && bytes > 0;
    const double cpu = gvb::bench::median(oursCpu), cpuFloor = gvb::bench::median(floorCpu);
    char cpuNote[128];
    std::snprintf(cpuNote, sizeof cpuNote, "; processor time %.4f s against %.4f s, %.2f", cpu, cpuFloor,
                  cpuFloor > 0 ? cpu / cpuFloor : 0.0);
    f.note = std::string("inflater ") + gvb::inflate::name(gvb::inflate::preferred()) + ", wall time" +
             (repeats > 1 ? " of one of " + std::to_string(repeats) + " reads a run" : std::string()) + cpuNote + "; " +
             std::to_string(kept) + " lines kept, " + std::to_string(marked) + " marked; sheet and shared strings XML " +
             std::to_string(bytes / 1024) + " kB";
    return f;
}

// The day's rows an import leaves, without the ids the server draws, in one order.
const char* const kRowsOf =
    "SELECT 'A', cod_agencia, cod_banca, cod_2, ventas, comision, premios, utilidad, utilidad_total, queda, "
    "error_formula, origen, id_cargo IS NULL FROM historico_sistemas_age WHERE id_sistema = @s AND fecha = @d "
    "UNION ALL SELECT 'R', cod_agencia, cod_padre, cod_2, ventas, comision, premios, utilidad, utilidad_total, queda, "
    "error_formula, origen, id_cargo IS NULL FROM historico_sistemas_rec WHERE id_sistema = @s AND fecha = @d "
    "UNION ALL SELECT 'CA', cod_agencia, banca, usuario, monto, desc_pago, '', '', '', '', '', '', '' FROM cargos_varios "
    "WHERE tipo_car = @s AND fecha = @d UNION ALL SELECT 'CR', cod_agencia, banca, usuario, monto, desc_pago, '', '', "
    "'', '', '', '', '' FROM cargos_varios_rec WHERE tipo_car = @s AND fecha = @d ORDER BY 1, 2";

// The rows of kRowsOf as one text, to compare two runs.
std::string rowsText(DbBench& b) {
    std::vector<gvb::db::ResultSet> rs;
    b.must(kRowsOf, &rs);
    std::string out = std::to_string(rs[0].rows.size()) + " rows\n";
    for (const auto& row : rs[0].rows) {
        for (const auto& v : row) out += (v ? *v : std::string("NULL")) + '|';
        out += '\n';
    }
    return out;
}

// A 64-bit FNV-1a digest of a rows text: two runs, or two builds, left the same rows when it agrees.
std::uint64_t digestOf(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The multi-row INSERTs that write `table`'s rows of the day again as they are now.
std::vector<std::string> bulkInserts(DbBench& b, const std::string& table, const std::string& where) {
    std::vector<gvb::db::ResultSet> rs;
    b.must("SELECT * FROM " + table + " WHERE " + where, &rs);
    std::vector<std::string> out;
    std::string sql;
    int n = 0;
    for (const auto& row : rs[0].rows) {
        sql += sql.empty() ? "INSERT INTO " + table + " VALUES (" : ",(";
        for (std::size_t c = 0; c < row.size(); ++c) sql += (c ? "," : "") + (row[c] ? b.q(*row[c]) : std::string("NULL"));
        sql += ")";
        if (++n % 5000 == 0) out.push_back(std::move(sql)), sql.clear();
    }
    if (!sql.empty()) out.push_back(std::move(sql));
    return out;
}

// The days of the figures; a smoke run's are small.
std::vector<int> daySizes() { return gvb::bench::smoke() ? std::vector<int>{200, 1000} : std::vector<int>{2000, 50000}; }

// Waits (a minute at most) until the server has purged and written out what the work before left: its
// background threads would otherwise run beside figures of this process's processor time, sharing the
// machine's cores and caches, as chance has it.
void settleServer(DbBench& b) {
    b.must("SET GLOBAL innodb_max_purge_lag_wait = 0");
    const std::string pct = b.value("SELECT @@GLOBAL.innodb_max_dirty_pages_pct");
    b.must("SET GLOBAL innodb_max_dirty_pages_pct = 0");
    QElapsedTimer t;
    t.start();
    while (b.number("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                    "WHERE VARIABLE_NAME = 'INNODB_BUFFER_POOL_PAGES_DIRTY'") > 100 &&
           t.elapsed() < 60000)
        QThread::msleep(200);
    b.must("SET GLOBAL innodb_max_dirty_pages_pct = " + pct);
}

// The preview's figures on workbooks of made-up codes, the bench system's layout, no database.
int previewOnly(int argc, char** argv) {
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_import_preview.json";
    DbBench b("bench_import");
    pv::LayoutRow row;
    row.lineaIni = gvb::bench::ImportDay::kFirstRow;
    row.cargoData = gvb::bench::ImportDay::kLayout;
    for (int i = 1; i <= 10; ++i) row.c[i] = "1";
    const pv::Layout layout = layoutOf(b, row);
    QTemporaryDir dir;
    std::vector<Figure> figures;
    for (int n : daySizes()) {
        std::vector<std::string> codes;
        char code[32];
        for (int i = 1; i <= n; ++i) {
            std::snprintf(code, sizeof code, "LB-%s%06d", gvb::bench::ImportDay::kExtraPrefix, i);
            codes.push_back(code);
        }
        const std::string book = gvb::bench::ImportDay::writeWorkbook(b, dir.path(), "2026-12-13", codes);
        figures.push_back(previewFigure(b, layout, book, n, runs));
        gvb::bench::printFigure(figures.back());
    }
    gvb::bench::writeFigures(jsonPath, "bench_import", figures, {{"runs", std::to_string(runs)}});
    for (const Figure& f : figures)
        if (!f.met()) return 3;
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--preview") {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int qtArgc = 1;
        QCoreApplication app(qtArgc, argv);
        return previewOnly(argc, argv);
    }
    const auto [runs, database, jsonPath] = gvb::bench::consoleBenchArgs(argc, argv, 3, "bench_import.json");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // "Procesar" of the days up to this many lines (a day of 50,000 takes most of an hour here).
    const int processUpTo = argc > 4 ? std::atoi(argv[4]) : 50000;
    registerOtherSystemsForms();
    DbBench b("bench_import");
    b.connect(database);
    const gvb::bench::ConsoleLogin who = gvb::bench::prepareConsole(b);
    gvb::ui::DialogRecorder boxes;   // the form's messages are recorded, never shown
    TfrmData d;
    frmData = &d;
    gvb::bench::signInDataModule(b, d, database, who);
    d.BDID = QString::fromStdString(who.token);

    const std::vector<int> sizes = daySizes();
    gvb::bench::ImportDay day(b, sizes.back());
    QTemporaryDir dir;
    std::vector<std::string> books;
    for (int n : sizes) {
        QElapsedTimer t;
        t.start();
        books.push_back(day.workbook(dir.path(), n));
        std::printf("workbook of %d lines written by LibreOffice in %.1f s\n", n, t.elapsed() / 1000.0);
    }
    std::vector<Figure> figures;

    const pv::Layout layout = layoutOf(b, day.id());
    if (!gvb::bench::smoke()) settleServer(b);   // the bank may just have been built; a smoke run shares the server
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        figures.push_back(previewFigure(b, layout, books[i], sizes[i], runs));
        gvb::bench::printFigure(figures.back());
    }

    // "Procesar" through the form, the confirmation answered as the staff answer it.
    auto confirmations = std::make_unique<gvb::bench::ImportDay::Confirmations>();
    b.must("SET @s = " + day.id() + ", @d = " + b.q(day.day()));
    const std::string dayRows = "id_sistema = " + day.id() + " AND fecha = " + b.q(day.day());
    const std::string dayPostings = "tipo_car = " + day.id() + " AND fecha = " + b.q(day.day());
    auto reset = [&] {
        b.must("DELETE FROM historico_sistemas_age WHERE " + dayRows);
        b.must("DELETE FROM historico_sistemas_rec WHERE " + dayRows);
        b.must("DELETE FROM cargos_varios WHERE " + dayPostings);
        b.must("DELETE FROM cargos_varios_rec WHERE " + dayPostings);
        b.must("DELETE FROM cierres_sistemas WHERE ide_sistema = " + day.id());
        b.must("DELETE FROM sistemas_lote WHERE id_sistema = " + day.id());
        // Each run starts with the rows the reset and the run before it removed purged: their
        // purge would otherwise run beside the next run, ours or the floor, as chance has it.
        if (!gvb::bench::smoke()) b.must("SET GLOBAL innodb_max_purge_lag_wait = 0");
    };
    TfrmPreve form;
    form.show();
    form.fecha->setDate(QDate::fromString(QString::fromStdString(day.day()), Qt::ISODate));
    const int choice = form.systems.ajustes->findText(QString::fromUtf8(gvb::bench::ImportDay::kName));
    if (choice < 0) b.die("the form does not offer the system");
    form.systems.ajustes->setCurrentIndex(choice);
    auto wait = [&] {
        while (form.busy() || TQueryThread::Alive() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int lines = sizes[i];
        if (lines > processUpTo) continue;
        auto previewed = [&] {
            form.xruta->setText(QString::fromStdString(books[i]));
            boxes.clear();
            form.busco->click();
            wait();
            if (form.Lista->RowCount() != lines || !boxes.texts().isEmpty())
                b.die("the preview shows " + std::to_string(form.Lista->RowCount()) +
                      " lines: " + boxes.texts().join(" | ").toStdString());
        };
        std::vector<double> linesDone;
        std::string oursRows, floorRows;
        auto ours = [&] {
            boxes.clear();
            QElapsedTimer t;
            t.start();
            form.proce->click();
            double sent = 0;
            while (form.busy() || TQueryThread::Alive() > 0) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                if (sent == 0 && form.Ga->maximum() > 0 && form.Ga->value() == form.Ga->maximum())
                    sent = t.nsecsElapsed() / 1e9;
            }
            linesDone.push_back(sent);
            if (boxes.last() != QStringLiteral("Se Ejecutaron Correctamente los Calculos..."))
                b.die("Procesar answered: " + boxes.texts().join(" | ").toStdString());
        };
        std::vector<std::string> inserts;
        auto floor = [&] {
            b.must("START TRANSACTION");
            for (const std::string& sql : inserts) b.must(sql);
            b.must("COMMIT");
        };
        // The floor writes what the first run of ours left; that run only warms the pages.
        const int times = runs;
        reset(), previewed();
        const double first = gvb::bench::measure(ours).wall;
        oursRows = rowsText(b);
        inserts.clear();
        for (const auto& [table, where] :
             std::vector<std::pair<std::string, std::string>>{{"historico_sistemas_age", dayRows},
                                                              {"historico_sistemas_rec", dayRows},
                                                              {"cargos_varios", dayPostings},
                                                              {"cargos_varios_rec", dayPostings}})
            for (std::string& s : bulkInserts(b, table, where)) inserts.push_back(std::move(s));
        gvb::bench::Pair p;
        if (times == 1)
            p.ours.push_back(first);
        else
            linesDone.clear();
        for (int r = 0; r < times; ++r) {
            auto timeOurs = [&] {
                reset();
                previewed();
                p.ours.push_back(gvb::bench::measure(ours).wall);
            };
            auto timeFloor = [&] {
                reset();
                p.floor.push_back(gvb::bench::measure(floor).wall);
                floorRows = rowsText(b);
            };
            if (times == 1)
                timeFloor();
            else if (r % 2 == 0)
                timeOurs(), timeFloor();
            else
                timeFloor(), timeOurs();
            std::printf("Procesar %d lines run %d: %.3f s (lines sent after %.3f s), bulk insert %.3f s\n", lines, r + 1,
                        p.ours.back(), linesDone.back(), p.floor.back());
        }
        Figure f;
        f.name = "import Procesar, " + std::to_string(lines) + " lines";
        f.ours = gvb::bench::median(p.ours);
        f.floor = gvb::bench::median(p.floor);
        f.ratio = p.ratio();
        // The goal is the day of a large network's; a small day's figure is its fixed steps (every
        // account locked, the form's calls), reported without one.
        f.goal = lines >= 50000 ? 3 : 0;
        f.sameRows = oursRows == floorRows;
        char note[240];
        std::snprintf(note, sizeof note, "lines sent after %.3f s (median), the closing the rest; %s rows, digest %016llx",
                      gvb::bench::median(linesDone), oursRows.substr(0, oursRows.find(' ')).c_str(),
                      static_cast<unsigned long long>(digestOf(oursRows)));
        f.note = note;
        figures.push_back(f);
        gvb::bench::printFigure(figures.back());
    }
    confirmations.reset();
    form.close();
    day.restore(d.Loteria, who);

    gvb::bench::writeFigures(jsonPath, "bench_import", figures, {{"runs", std::to_string(runs)}});
    for (const Figure& f : figures)
        if (!f.met()) return 3;
    return 0;
}
