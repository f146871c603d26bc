// Fills the console's grid with a million rows the way the forms do (a row, then its cells; the
// amount an exact gvb::Decimal in a money column with a footer sum) and compares it, in the same
// run, with a bare QAbstractTableModel on a QTableView filled in one batch. The goal: inside an
// update scope, at most 1.3 times the bare model.
//   bench_grid_fill [rows] [runs]      (default 1,000,000 rows, 5 runs; the offscreen platform)
#include "bench/BenchUtil.h"
#include "platform/Grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <limits>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kCols = 6;

class BareModel : public QAbstractTableModel {
public:
    std::vector<std::array<QVariant, kCols>> rows;
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return rows[i.row()][i.column()];
    }
    void fill(int n, const QDate& base) {
        beginResetModel();
        rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            rows.push_back({QString::number(1000 + r % 5000), QVariant(r * 1.25), QVariant(qint64(r % 97)),
                            base.addDays(r % 365), QStringLiteral("usuario"), QVariant(r % 2 == 0)});
        }
        endResetModel();
    }
};

// Processor time, not wall time: the machine is shared, and waiting for a core is not the grid's cost.
struct Timer {
    double start = 0;
    void begin() { start = gvb::bench::cpuSeconds(); }
    double ms() const { return (gvb::bench::cpuSeconds() - start) * 1e3; }
};

double fillGrid(int n, const QDate& base, bool batched) {
    using namespace gvb::ui;
    Grid grid;
    grid.resize(900, 600);
    grid.AddColumn({"Agencia"});
    grid.SetColumns({
        {"agencia", "Agencia", ColumnKind::Text, 70},
        GridColumn("monto", "Monto", ColumnKind::Money, 110, "###,###,##0.00").withSum(),
        {"tickets", "Tickets", ColumnKind::Integer, 60},
        {"fecha", "Fecha", ColumnKind::Date, 80},
        {"usuario", "Usuario", ColumnKind::Text, 80},
        {"marca", "Marca", ColumnKind::CheckBox, 40},
    });
    grid.show();
    QApplication::processEvents();
    Timer t;
    t.begin();
    {
        std::optional<GridUpdate> update;
        if (batched) update.emplace(grid);
        for (int r = 0; r < n; ++r) {
            const int row = grid.AddRow();
            grid.Cells(0, row) = QString::number(1000 + r % 5000);
            grid.Cells(1, row) = gvb::Decimal::fromUnits(r * 125LL, 2);
            grid.Cells(2, row) = r % 97;
            grid.Cells(3, row) = QVariant(base.addDays(r % 365));
            grid.Cells(4, row) = QStringLiteral("usuario");
            grid.Cells(5, row) = (r % 2 == 0);
        }
    }
    QApplication::processEvents();
    grid.viewport()->repaint();
    const double elapsed = t.ms();
    if (grid.model()->rowCount() != n || grid.RowCount() != n) std::printf("  check failed: the view shows %d rows\n", grid.model()->rowCount());
    return elapsed;
}

double fillBare(int n, const QDate& base) {
    BareModel model;
    QTableView view;
    view.resize(900, 600);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    Timer t;
    t.begin();
    model.fill(n, base);
    QApplication::processEvents();
    view.viewport()->repaint();
    return t.ms();
}

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays in the process (no mmap for large blocks, no trimming), so after the first
    // round every contender fills memory that is already mapped: the figures are the code's cost,
    // not the kernel's page faults, which on a busy virtual machine vary tenfold from run to run.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    const QDate base(2024, 1, 1);
    std::printf("Filling %d rows x %d columns, %d runs (best of each, processor time)\n", n, kCols, runs);
    // The machine may be busy: each contender's best run counts, the runs interleaved.
    double bare = 1e300, perRow = 1e300, batched = 1e300;
    fillBare(n, base);   // the warm-up round maps the memory
    fillGrid(n, base, true);
    for (int i = 0; i < runs; ++i) {
        const double b = fillBare(n, base), u = fillGrid(n, base, true), p = fillGrid(n, base, false);
        std::printf("  run %d: bare %.1f ms, update scope %.1f ms, per row %.1f ms\n", i + 1, b, u, p);
        bare = std::min(bare, b);
        batched = std::min(batched, u);
        perRow = std::min(perRow, p);
    }
    std::printf("bare QTableView model, one batch : %9.1f ms\n", bare);
    std::printf("Grid, AddRow + Cells per row      : %9.1f ms  (%.2f x bare)\n", perRow, perRow / bare);
    std::printf("Grid, same inside a GridUpdate    : %9.1f ms  (%.2f x bare; goal at most 1.30)\n", batched,
                batched / bare);
    return batched / bare <= 1.3 || gvb::bench::smoke() ? 0 : 1;
}
