// Fills the console's grid with a million rows the way the forms do (a row, then its cells) and
// compares it, in the same run, with a bare QAbstractTableModel on a QTableView filled in one batch.
//   bench_grid_fill [rows]      (default 1,000,000; runs on the offscreen platform)
#include "platform/Grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTableView>

#include <array>
#include <cstdio>
#include <cstdlib>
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

double ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

double fillGrid(int n, const QDate& base, bool batched) {
    using namespace gvb::ui;
    Grid grid;
    grid.resize(900, 600);
    grid.AddColumn({"Agencia"});
    grid.AddColumn({"Monto", ColumnKind::Number, "###,###,##0.00"}).setFooterSum(true);
    grid.AddColumn({"Tickets", ColumnKind::Integer});
    grid.AddColumn({"Fecha", ColumnKind::Date});
    grid.AddColumn({"Usuario"});
    grid.AddColumn({"Marca", ColumnKind::CheckBox});
    grid.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    if (batched) grid.BeginUpdate();
    for (int r = 0; r < n; ++r) {
        const int row = grid.AddRow();
        grid.Cells(0, row) = QString::number(1000 + r % 5000);
        grid.Cells(1, row) = r * 1.25;
        grid.Cells(2, row) = r % 97;
        grid.Cells(3, row) = QVariant(base.addDays(r % 365));
        grid.Cells(4, row) = QStringLiteral("usuario");
        grid.Cells(5, row) = (r % 2 == 0);
    }
    if (batched) grid.EndUpdate();
    QApplication::processEvents();
    grid.viewport()->repaint();
    const double elapsed = ms(t);
    std::printf("  check: %d rows, sum %s\n", grid.RowCount(), qPrintable(grid.SumText(1)));
    return elapsed;
}

double fillBare(int n, const QDate& base) {
    BareModel model;
    QTableView view;
    view.resize(900, 600);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    model.fill(n, base);
    QApplication::processEvents();
    view.viewport()->repaint();
    return ms(t);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QDate base(2024, 1, 1);
    std::printf("Filling %d rows x %d columns\n", n, kCols);
    const double bare = fillBare(n, base);
    std::printf("bare QTableView model, one batch : %9.1f ms\n", bare);
    const double perRow = fillGrid(n, base, false);
    std::printf("Grid, AddRow + Cells per row      : %9.1f ms  (%.2f x bare)\n", perRow, perRow / bare);
    const double batched = fillGrid(n, base, true);
    std::printf("Grid, same inside BeginUpdate     : %9.1f ms  (%.2f x bare)\n", batched, batched / bare);
    return 0;
}
