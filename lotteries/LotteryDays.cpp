/*
 * Turns the stored catalogue values of a lottery's seven weekdays into what the boxes show, and
 * builds those boxes. maskOf accepts a day mask only from 0 to 127, and hourText turns a stored
 * time into "hh:mm". makeDayBoxes lays out the day checklist and 21 boxes, one hour and two limits
 * per day, under four headings in the caller's grid. showRow then fills those boxes from one query
 * row, day n reading fields with suffix n.
 */
#include "lotteries/LotteryDays.h"

#include "core/Query.h"
#include "platform/AmountBox.h"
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
    // 127 is all seven day bits set. " 96 " gives 96, while "", "x", "-1" and "128" give nothing.
    if (!ok || mask < 0 || mask > 127) return std::nullopt;
    return mask;
}

QString hourText(const QString& stored) {
    const QString t = stored.trimmed();
    if (t.isEmpty()) return {};
    // Tries seconds first, so "7:30:00" becomes "07:30" and "19:05" matches the second format.
    // Text matching neither, such as "25:00", is returned trimmed but otherwise unchanged.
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
    // The checklist spans the seven rows beside the boxes. With firstRow 2, Monday's boxes sit on
    // grid row 3 and Sunday's on row 9.
    layout->addWidget(b.Listado, firstRow + 1, 0, 7, 1);
    const char* const days[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (int n = 0; n < 7; ++n) {
        const QString d = QString::number(n + 1);
        const QString day = QString::fromLatin1(days[n]);
        b.hl[n] = named(new QLineEdit(parent), QStringLiteral("hl") + d);
        // The limits are amounts of the column (12 whole digits, 2 decimals), named as the server names them.
        b.tri[n] = named(new gvb::ui::AmountBox(parent, QStringLiteral("El tope de triples del ") + day), QStringLiteral("tri") + d);
        b.ter[n] = named(new gvb::ui::AmountBox(parent, QStringLiteral("El tope de terminales del ") + day),
                         QStringLiteral("ter") + d);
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
        // The limits are shown as stored, with no reformatting; only the hour goes through
        // hourText.
        boxes.tri[n]->setText(row.FieldByName(QStringLiteral("tope_tri") + d).AsString());
        boxes.ter[n]->setText(row.FieldByName(QStringLiteral("tope_ter") + d).AsString());
    }
}

}  // namespace gvb::lotdays
