#include "lotteries/LotteryDays.h"

#include "core/Query.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>

namespace gvb::lotdays {

std::optional<int> maskOf(const QString& stored) {
    bool ok = false;
    const int mask = stored.trimmed().toInt(&ok);
    if (!ok || mask < 0 || mask > 127) return std::nullopt;
    return mask;
}

QString hourText(const QString& stored) {
    const QString t = stored.trimmed();
    if (t.isEmpty()) return {};
    QTime time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm"));
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : t;
}

DayBoxes makeDayBoxes(QWidget* parent, QGridLayout* layout, int firstRow) {
    using gvb::ui::named;
    DayBoxes b;
    b.Listado = gvb::days::makeDayList(parent);
    layout->addWidget(new QLabel(QStringLiteral("Dias de Juego:"), parent), firstRow, 0);
    layout->addWidget(new QLabel(QStringLiteral("Horas de Juego:"), parent), firstRow, 1);
    layout->addWidget(new QLabel(QStringLiteral("Topes Triples:"), parent), firstRow, 2);
    layout->addWidget(new QLabel(QStringLiteral("Topes Terminales:"), parent), firstRow, 3);
    layout->addWidget(b.Listado, firstRow + 1, 0, 7, 1);
    for (int n = 0; n < 7; ++n) {
        const QString d = QString::number(n + 1);
        b.hl[n] = named(new QLineEdit(parent), QStringLiteral("hl") + d);
        b.tri[n] = named(new QLineEdit(parent), QStringLiteral("tri") + d);
        b.ter[n] = named(new QLineEdit(parent), QStringLiteral("ter") + d);
        layout->addWidget(b.hl[n], firstRow + 1 + n, 1);
        layout->addWidget(b.tri[n], firstRow + 1 + n, 2);
        layout->addWidget(b.ter[n], firstRow + 1 + n, 3);
    }
    return b;
}

void showRow(const DayBoxes& boxes, const gvb::Query& row) {
    for (int n = 0; n < 7; ++n) {
        const QString d = QString::number(n + 1);
        boxes.hl[n]->setText(hourText(row.FieldByName(QStringLiteral("hora_lot") + d).AsString()));
        boxes.tri[n]->setText(row.FieldByName(QStringLiteral("tope_tri") + d).AsString());
        boxes.ter[n]->setText(row.FieldByName(QStringLiteral("tope_ter") + d).AsString());
    }
}

}  // namespace gvb::lotdays
