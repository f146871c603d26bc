#include "sales/PlaysAcross.h"

#include "platform/Grid.h"
#include "platform/base/ReportLayout.h"

namespace gvb::sales {

void addPlaysAcross(report::Report& r, const QString& mask, const QString& total) {
    const double slot = r.page.contentWidth() / 4;
    auto& ch = r.columnHeader(6);
    for (int i = 0; i < 4; ++i) {
        ch.label(i * slot, 0, 16, QStringLiteral("Número")).bold();
        ch.label(i * slot + 16, 0, 20, QStringLiteral("Monto")).bold().right();
    }
    auto& det = r.detail(5).across(4, slot);
    det.field(0, 0, 16, QStringLiteral("numero"));
    det.field(16, 0, 20, QStringLiteral("valor")).mask(mask).right();
    det.field(37, 0, slot - 38, QStringLiteral("signo"));
    auto& sum = r.summary(7);
    sum.label(0, 1, 40, QStringLiteral("Total Monto Jugado:")).bold();
    sum.label(40, 1, 30, total).bold().right();
}

report::DataSet playsOf(ui::Grid& grid) {
    report::DataSet rows({QStringLiteral("numero"), QStringLiteral("valor"), QStringLiteral("signo")});
    for (int i = 0; i < grid.RowCount(); ++i)
        rows.addRow({grid.text(QStringLiteral("numero"), i),
                     QVariant::fromValue(grid.Cells(QStringLiteral("valor"), i).AsDecimal()),
                     grid.text(QStringLiteral("signo"), i)});
    return rows;
}

}  // namespace gvb::sales
