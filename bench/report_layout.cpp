// Time to lay out and print a large banded report: 100,000 rows in groups with sums, then the
// first 5,000 rows written as a PDF. Run by hand: bench_report_layout [rows]
#include "platform/Report.h"

#include <QApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace gvb::report;

namespace {

// Milliseconds since t0 as a fraction, read from the monotonic clock so wall-clock changes cannot
// skew a timing.
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Groups break on the "banca" column: each group's footer sums brutas and saldo over its rows, and
// the summary sums them and counts items over the whole data set.
void describe(Report& r) {
    auto& ph = r.pageHeader(20);
    ph.label(0, 0, 120, "Resumen Final De Ventas (Agencias)").bold().size(12);
    ph.pageNumber(150, 0, 45, "Pagina : %1 de %2").right();
    auto& g = r.groupBy("banca");
    g.header(6).field(0, 0, 40, "banca").prefix("Receptor: ").bold();
    auto& gf = g.footer(6);
    gf.label(40, 0, 30, "Sub-total");
    gf.sum(100, 0, 30, "brutas").mask("#,##0.00").right();
    gf.sum(140, 0, 30, "saldo").mask("#,##0.00").right().redNegative();
    auto& d = r.detail(4.5);
    d.field(0, 0, 20, "cod_agencia");
    d.field(20, 0, 70, "nombre").upper().maxChars(20);
    d.field(100, 0, 30, "brutas").mask("#,##0.00").right();
    d.field(140, 0, 30, "saldo").mask("#,##0.00").right().redNegative();
    auto& s = r.summary(8);
    s.label(40, 1, 30, "Totales:").bold();
    s.sum(100, 1, 30, "brutas").mask("#,##0.00").right().bold();
    s.sum(140, 1, 30, "saldo").mask("#,##0.00").right().bold().redNegative();
    s.count(0, 5, 60).prefix("Total Items ..: ");
}

// Every 250 consecutive rows share a banca code, e.g. i = 0..249 gives "0001" and i = 250 gives
// "0002", so 100,000 rows make 400 groups. Saldo runs from -20 * 77.11 to 20 * 77.11, so negative
// values reach the red-negative columns.
DataSet rows(int n) {
    DataSet data({"banca", "cod_agencia", "nombre", "brutas", "saldo"});
    for (int i = 0; i < n; ++i)
        data.addRow({QString("%1").arg(i / 250 + 1, 4, 10, QChar('0')), QString("%1").arg(i + 1, 6, 10, QChar('0')),
                     QString("Agencia numero %1").arg(i + 1), QString::number((i % 97) * 131.37, 'f', 2),
                     QString::number((i % 41 - 20) * 77.11, 'f', 2)});
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const DataSet data = rows(n);
    Report r;
    describe(r);

    // Only the layout is timed; building the data set above is left out.
    auto t0 = std::chrono::steady_clock::now();
    const Document doc = r.layout(data);
    const double layoutMs = msSince(t0);
    std::printf("layout: %d rows -> %d pages in %.1f ms\n", n, doc.pageCount(), layoutMs);

    // The PDF comes from its own 5,000-row layout, and only the write itself is timed.
    const DataSet part = rows(5000);
    const Document small = r.layout(part);
    const QString path = QDir::temp().filePath("bench_report_layout.pdf");
    t0 = std::chrono::steady_clock::now();
    const bool ok = writePdf(small, path);
    std::printf("pdf: %d rows, %d pages in %.1f ms (%s)\n", part.rowCount(), small.pageCount(), msSince(t0),
                ok ? "written" : "failed");
    // The PDF is deleted whatever the outcome; the exit code alone reports a failed write.
    QFile::remove(path);
    return ok ? 0 : 1;
}
