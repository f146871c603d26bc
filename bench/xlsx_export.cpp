// Exporting a report of 100,000 rows x 12 columns to a workbook, against writing the same cells
// with bare libxlsxwriter (constant memory) in the same run, and the peak memory of each. Each
// measurement runs in a fresh process that first builds the table, so memory freed earlier cannot
// hide a peak; the best of three runs is shown.
//   bench_xlsx_export [rows]
#include "reports/ExcelExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"

namespace {

using gvb::bench::measure;
using gvb::bench::Run;
using gvb::bench::statusKb;



const QStringList kHeaders{"Codigo", "Agencia", "Receptor", "Fecha", "Venta", "Comision", "Premios",
                           "Resultado", "% Banca", "Tickets", "Grupo", "Estado"};
constexpr int kCols = 12;

// A report as the grids hold it: codes, names, amounts with thousands separators, dates.
gvb::xl::TableData makeTable(int rows) {
    gvb::xl::TableData table(kHeaders);
    table.reserve(rows);
    const QLocale en(QLocale::English);
    for (int r = 0; r < rows; ++r) {
        const double venta = 1000 + (r % 997) * 12.35;
        table.addRow({QString("%1").arg(r % 10000, 4, 10, QChar('0')), QString("AGENCIA NUMERO %1").arg(r),
                      QString("%1").arg(r % 50, 4, 10, QChar('0')), "05/03/2024", en.toString(venta, 'f', 2),
                      en.toString(venta * 0.12, 'f', 2), en.toString(venta * 0.6, 'f', 2),
                      en.toString(venta * 0.28, 'f', 2), "28.00", QString::number(r % 300),
                      QString("GRUPO %1").arg(r % 20), r % 7 ? "ACTIVO" : "INACTIVO"});
    }
    return table;
}

int phase(const std::string& which, int rows, const std::string& dir) {
    const auto table = makeTable(rows);
    Run run;
    long long bytes = 0;
    if (which == "bare") {
        // The final values the workbook gets (texts, or numbers once cleaned), one call per cell.
        std::vector<std::string> text(static_cast<std::size_t>(rows) * kCols);
        std::vector<double> number(text.size());
        std::vector<char> isNumber(text.size());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const auto i = static_cast<std::size_t>(r) * kCols + c;
                const QString cleaned = gvb::xl::cleanCambio4(table.cellText(r, c));
                bool ok = false;
                const double v = cleaned.toDouble(&ok);
                isNumber[i] = ok && c >= 4 && c <= 9;
                if (isNumber[i]) number[i] = v;
                else text[i] = cleaned.toStdString();
            }
        const std::string path = dir + "/bare.xlsx";
        run = measure([&] {
            lxw_workbook_options o{};
            o.constant_memory = LXW_TRUE;
            lxw_workbook* wb = workbook_new_opt(path.c_str(), &o);
            lxw_worksheet* ws = workbook_add_worksheet(wb, "Hoja1");
            lxw_format* textFormat = workbook_add_format(wb);
            format_set_num_format(textFormat, "@");
            for (int c = 0; c < kCols; ++c)
                worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), kHeaders[c].toUtf8().constData(), nullptr);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    const auto i = static_cast<std::size_t>(r) * kCols + c;
                    const auto row = static_cast<lxw_row_t>(r + 1);
                    const auto col = static_cast<lxw_col_t>(c);
                    if (isNumber[i]) worksheet_write_number(ws, row, col, number[i], nullptr);
                    else worksheet_write_string(ws, row, col, text[i].c_str(), c < 2 ? textFormat : nullptr);
                }
            workbook_close(wb);
        });
        bytes = QFileInfo(QString::fromStdString(path)).size();
    } else {
        // Ours: cleaning, the text range, reading numbers and dates, auto-fit, the safe replace.
        gvb::xl::ExportOptions options;
        options.title = "Reporte de Vtas Global ";
        options.businessDate = QDate(2024, 3, 5);
        options.textRanges = {"A2:B"};
        options.clean = gvb::xl::cleanCambio4;
        const QString path = QString::fromStdString(dir) + "/" + gvb::xl::exportFileName(options);
        bool saved = false;
        run = measure([&] { saved = gvb::xl::writeWorkbook(table, options, path).saved; });
        bytes = saved ? QFileInfo(path).size() : -1;
    }
    std::printf("%f %f %ld %ld %lld\n", run.seconds, run.wall, run.extraPeakKb, run.baseKb, bytes);
    return 0;
}

struct Best {
    double seconds = 1e9, wall = 1e9;
    long peakKb = 0, baseKb = 0;
    long long bytes = 0;
};

Best runPhase(const char* self, const char* which, int rows, const QString& dir) {
    Best best;
    for (int i = 0; i < 3; ++i) {
        const std::string cmd = std::string("'") + self + "' --phase " + which + " " + std::to_string(rows) + " '" +
                                dir.toStdString() + "'";
        FILE* p = popen(cmd.c_str(), "r");
        double s = 0, w = 0;
        long kb = 0, base = 0;
        long long bytes = 0;
        if (!p || std::fscanf(p, "%lf %lf %ld %ld %lld", &s, &w, &kb, &base, &bytes) != 5) std::exit(2);
        pclose(p);
        best.seconds = std::min(best.seconds, s);
        best.wall = std::min(best.wall, w);
        best.peakKb = std::max(best.peakKb, kb);
        best.baseKb = base;
        best.bytes = bytes;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--phase") return phase(argv[2], std::atoi(argv[3]), argv[4]);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const Best bare = runPhase(argv[0], "bare", rows, dir.path());
    const Best ours = runPhase(argv[0], "ours", rows, dir.path());
    std::printf("xlsx export, %d rows x %d columns; best of 3, each in a fresh process; processor time (wall clock)\n",
                rows, kCols);
    std::printf("  bare libxlsxwriter : %7.3f s (%6.3f)   peak +%6.1f MB   %6.1f MB file\n", bare.seconds, bare.wall,
                bare.peakKb / 1024.0, bare.bytes / 1048576.0);
    std::printf("  ExcelExport        : %7.3f s (%6.3f)   peak +%6.1f MB   %6.1f MB file\n", ours.seconds, ours.wall,
                ours.peakKb / 1024.0, ours.bytes / 1048576.0);
    std::printf("  ratio              : %7.2f x\n", ours.seconds / bare.seconds);
    std::printf("  (peaks are above what each process held before writing: %.1f MB with the table)\n",
                ours.baseKb / 1024.0);
    return ours.bytes > 0 ? 0 : 1;
}
