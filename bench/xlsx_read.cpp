// Reading back a workbook of 100,000 rows x 12 columns written by the export, against only
// unzipping its sheet with the reader's own inflater (bench/Unzip.h) in the same run, and the peak
// memory of each.
//   bench_xlsx_read [rows [keep-as]]   (keep-as: also leave the workbook at that path)
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bench/Unzip.h"

namespace {

using gvb::bench::measure;
using gvb::bench::Run;
using gvb::bench::statusKb;



// One phase in a process of its own, so that memory freed by earlier phases cannot hide its peak.
// Prints "seconds extra-peak-kB result".
int phase(const std::string& which, const std::string& file) {
    std::uint64_t result = 0;
    const Run run = measure([&] {
        if (which == "unzip") {
            int err = 0;
            zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
            std::vector<std::uint8_t> buf;
            result = gvb::bench::unzipPart(z, "xl/worksheets/sheet1.xml", buf);
            zip_discard(z);
        } else if (which == "stream") {
            const auto wb = gvb::xlsx::Workbook::open(file);
            wb.forEachRow(wb.firstWorksheet(), [&](const gvb::xlsx::Row& r) {
                result += r.cells.size();
                return true;
            });
        } else {
            const auto wb = gvb::xlsx::Workbook::open(file);
            for (const auto& r : wb.read(wb.firstWorksheet()).rows) result += r.cells.size();
        }
    });
    std::printf("%f %f %ld %llu\n", run.seconds, run.wall, run.extraPeakKb, static_cast<unsigned long long>(result));
    return 0;
}

struct Best {
    double seconds = 1e9, wall = 1e9;
    long peakKb = 0;
    std::uint64_t result = 0;
};

Best runPhase(const char* self, const char* which, const std::string& file, int times) {
    Best best;
    for (int i = 0; i < times; ++i) {
        const std::string cmd = std::string("'") + self + "' --phase " + which + " '" + file + "'";
        FILE* p = popen(cmd.c_str(), "r");
        double s = 0, w = 0;
        long kb = 0;
        unsigned long long res = 0;
        if (!p || std::fscanf(p, "%lf %lf %ld %llu", &s, &w, &kb, &res) != 4) std::exit(2);
        pclose(p);
        best.seconds = std::min(best.seconds, s);
        best.wall = std::min(best.wall, w);
        best.peakKb = std::max(best.peakKb, kb);
        best.result = res;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--phase") return phase(argv[2], argv[3]);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int cols = 12;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("lectura.xlsx");
    {
        gvb::xl::TableData table({"Codigo", "Agencia", "Receptor", "Fecha", "Venta", "Comision", "Premios",
                                  "Resultado", "% Banca", "Tickets", "Grupo", "Estado"});
        table.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            const double venta = 1000 + (r % 997) * 12.35;
            table.addRow({QString("%1").arg(r % 10000, 4, 10, QChar('0')), QString("AGENCIA NUMERO %1").arg(r),
                          QString("%1").arg(r % 50, 4, 10, QChar('0')), "05/03/2024", QString::number(venta, 'f', 2),
                          QString::number(venta * 0.12, 'f', 2), QString::number(venta * 0.6, 'f', 2),
                          QString::number(venta * 0.28, 'f', 2), "28.00", QString::number(r % 300),
                          QString("GRUPO %1").arg(r % 20), r % 7 ? "ACTIVO" : "INACTIVO"});
        }
        gvb::xl::ExportOptions o;
        o.businessDate = QDate(2024, 3, 5);
        o.textRanges = {"A2:C"};
        if (!gvb::xl::writeWorkbook(table, o, path).saved) {
            std::fprintf(stderr, "the workbook could not be written\n");
            return 1;
        }
    }
    if (argc > 2) {
        QFile::remove(argv[2]);
        QFile::copy(path, argv[2]);
    }
    const std::string file = QFile::encodeName(path).toStdString();
    std::uint64_t compressed = 0;
    {
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
        zip_stat_t st;
        zip_stat(z, "xl/worksheets/sheet1.xml", 0, &st);
        compressed = st.comp_size;
        zip_discard(z);
    }

    const Best unzip = runPhase(argv[0], "unzip", file, 3);
    const Best stream = runPhase(argv[0], "stream", file, 3);
    const Best whole = runPhase(argv[0], "memory", file, 3);

    std::printf("xlsx read, %d rows x %d columns (sheet XML %.1f MB, %.1f MB compressed, %llu cells)\n", rows, cols,
                unzip.result / 1048576.0, compressed / 1048576.0, static_cast<unsigned long long>(stream.result));
    std::printf("  best of 3, each in a fresh process; processor time (wall clock); inflater %s\n",
                gvb::inflate::name(gvb::inflate::preferred()));
    std::printf("  unzip the sheet only : %7.3f s (%6.3f)   peak +%6.1f MB\n", unzip.seconds, unzip.wall,
                unzip.peakKb / 1024.0);
    std::printf("  XlsxReader, streamed : %7.3f s (%6.3f)   peak +%6.1f MB   ratio %5.2f x\n", stream.seconds,
                stream.wall, stream.peakKb / 1024.0, stream.seconds / unzip.seconds);
    std::printf("  XlsxReader, in memory: %7.3f s (%6.3f)   peak +%6.1f MB   ratio %5.2f x\n", whole.seconds,
                whole.wall, whole.peakKb / 1024.0, whole.seconds / unzip.seconds);
    const bool ok = stream.result == static_cast<std::uint64_t>(rows + 1) * cols && whole.result == stream.result;
    if (!ok) std::printf("  CELL COUNTS DIFFER\n");
    return ok ? 0 : 1;
}
