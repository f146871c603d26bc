/*
 * Turns the hours text of the hours-control forms into grid colours, header captions, printed
 * boxes and workbook options. slotRgb holds the single character-to-colour rule; slotColour for
 * the grid and printSlots for the print both go through it, so screen and paper agree.
 * slotCaptions feeds both captionSlots and printCaptions, so the grid headers and the printed
 * captions show the same hours.
 */
#include "network/HoursGrid.h"

#include "platform/Grid.h"
#include "reports/ExcelExport.h"

#include <QTime>

namespace gvb::hours {

namespace {
QString slotName(int k) { return QStringLiteral("s%1").arg(k); }
}  // namespace

std::optional<report::Rgb> slotRgb(QChar code) {
    if (code == u'0') return 0xFF0000;
    // QChar compares by code point, so this range covers exactly the digits '1' to '5'.
    if (code > u'0' && code < u'6') return 0x008000;
    if (code == u'6') return 0x000080;
    return std::nullopt;
}

std::optional<QColor> slotColour(QChar code) {
    const auto rgb = slotRgb(code);
    if (!rgb) return std::nullopt;
    return QColor::fromRgb(static_cast<QRgb>(*rgb));
}

// "08:00 am" gives "08"; "8:00 am" would give "8:", which slotCaptions cannot read as a number, so
// every caption comes out empty.
QString startHour(const QString& choice) { return choice.left(2); }

QStringList slotCaptions(const QString& hour) {
    QStringList out;
    bool ok = false;
    const int h = hour.toInt(&ok);
    // Twelve hours of four quarters make the 48 captions. With start "22": j=0 gives "22:00", j=1
    // "23:00", and j=2 wraps through % 24 to "00:00".
    for (int j = 0; j < 12; ++j) {
        if (!ok) {
            out << QString() << QString() << QString() << QString();
            continue;
        }
        // The hour as the console writes hours, 24-hour "hh:mm", over its four quarters.
        out << QTime((h + j) % 24, 0).toString(QStringLiteral("HH:mm")) << QString() << QString() << QString();
    }
    return out;
}

void addSlotColumns(std::vector<ui::GridColumn>& columns) {
    for (int k = 0; k < kSlots; ++k)
        columns.push_back(ui::GridColumn(slotName(k), QString(), ui::ColumnKind::Color, 14).unsortable());
}

void paintSlots(ui::Grid& grid, int row, int first, const QString& horas) {
    for (int k = 0; k < kSlots; ++k) {
        // Text shorter than 48 characters leaves the remaining cells without a value. Characters
        // past the 48th are never read.
        const auto colour = k < horas.size() ? slotColour(horas.at(k)) : std::nullopt;
        grid.setValue(first + k, row, colour ? QVariant(*colour) : QVariant());
    }
}

void captionSlots(ui::Grid& grid, int first, const QString& startChoice) {
    const QStringList captions = slotCaptions(startHour(startChoice));
    for (int k = 0; k < kSlots; ++k) {
        auto column = grid.Columns(first + k);
        column.setHeader(captions.at(k));
        // Only the first quarter of each hour carries the header colour, and its span of 4 draws
        // its caption across the whole hour.
        column.setHeaderColor(k % 4 == 0 ? kHourHeader : QColor());
        column.setHeaderSpan(k % 4 == 0 ? 4 : 1);
    }
}

void printCaptions(report::Band& band, double x, double y, double width, const QString& startChoice) {
    const QStringList captions = slotCaptions(startHour(startChoice));
    // Steps one hour at a time: a shaded box one slot wide, then the hour's caption spread over
    // four slots.
    for (int k = 0; k < kSlots; k += 4) {
        band.label(x + k * width, y, width, QString()).background(0xC0DCC0);
        band.label(x + k * width, y, 4 * width, captions.at(k)).bold().size(7).center();
    }
}

void printSlots(report::Band& band, double x, double y, double width, double height, const QString& column) {
    for (int k = 0; k < kSlots; ++k)
        band.box(x + k * width, y, width, height).border(0x808080).fillIf([column, k](const report::Row& row) {
            const QString horas = row.text(column);
            return k < horas.size() ? slotRgb(horas.at(k)) : std::nullopt;
        });
}

report::Band& printTop(report::Report& r, const QString& title, const QString& caption, double height,
                       const QString& bankName, const QString& issueDate, const QString& receiver,
                       double receiverWidth, const QString& user) {
    r.title = title;
    r.page = {report::Paper::Letter, report::Orientation::Landscape, 10, 10, 10, 10};
    r.printIfEmpty = true;
    auto& ph = r.pageHeader(height);
    ph.label(0, 0, 259, caption).bold().size(12).center();
    ph.label(0, 8, 14, QStringLiteral("BANCA")).bold();
    ph.label(14, 8, 120, bankName);
    ph.label(190, 8, 32, QStringLiteral("Fecha de emisión:")).bold();
    ph.label(222, 8, 37, issueDate);
    ph.label(0, 13, receiverWidth, QStringLiteral("Receptor:")).bold();
    ph.label(receiverWidth, 13, 134 - receiverWidth, receiver);
    ph.label(190, 13, 32, QStringLiteral("Usuario Banca :")).bold();
    ph.label(222, 13, 37, user);
    return ph;
}

void slotWorkbook(xl::ExportOptions& o, int first) {
    // "A2:B" keeps the first two columns, from the second row down, as text.
    o.textRanges = {QStringLiteral("A2:B")};
    for (int k = 0; k < kSlots; ++k) o.fillOnlyColumns.insert(first + k);
    o.fillMap = xl::slotFillColour;
    o.askPlace = false;   // the working directory, as the file name says
    o.openAfterwards = false;
}

}  // namespace gvb::hours
