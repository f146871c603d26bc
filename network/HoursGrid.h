#pragma once
// What the hours-control forms share (TfrmHorario, TfrmHorarios2): the 48 quarter-hour columns of
// their grids, coloured from the hours text b_age_horario answers, captioned with the hours of the
// start hour chosen, and the same boxes in their prints and workbooks.
//
// The hours text has one character per quarter hour, the first for the quarter hour that begins at
// the start hour; only the first 48 characters count:
//   "0"        red      (FF 00 00)  no operation in that quarter hour
//   "1".."5"   green    (00 80 00)  operations recorded
//   "6"        navy     (00 00 80)  not begun yet
//   anything else: no colour.
//
//   hours::addSlotColumns(columns);                  // when the grid's columns are declared
//   hours::paintSlots(*Tabla, row, first, horas);    // for each row
//   hours::captionSlots(*Tabla, first, "08:00 am");  // after the rows
#include "platform/base/ReportLayout.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace gvb::ui {
class Grid;
struct GridColumn;
}  // namespace gvb::ui
namespace gvb::xl {
struct ExportOptions;
}

namespace gvb::hours {

inline constexpr int kSlots = 48;

// The colour of one character of the hours text; nullopt for "anything else".
std::optional<QColor> slotColour(QChar code);
// The same as the report's colour number.
std::optional<report::Rgb> slotRgb(QChar code);

// The start hour of a "08:00 am" choice: its first two characters.
QString startHour(const QString& choice);
// The 48 slot captions for a start hour of two digits: for hour j (0..11) the hour h + j as "hh:mm"
// (24-hour, past midnight from 00:00) on its first quarter, the other three empty; the grid draws it
// across the four. An hour that is not a number gives 48 empty captions.
QStringList slotCaptions(const QString& hour);
// The hour headers' colour, on the first column of each hour.
inline const QColor kHourHeader = QColor(0xC0, 0xDC, 0xC0);

// Appends the 48 colour-only slot columns ("s0".."s47").
void addSlotColumns(std::vector<ui::GridColumn>& columns);
// Fills the slot columns of a row (the first at grid column `first`) from the hours text.
void paintSlots(ui::Grid& grid, int row, int first, const QString& horas);
// Captions the slot columns from the start-hour choice and colours the first column of each hour.
void captionSlots(ui::Grid& grid, int first, const QString& startChoice);

// The print's 48 hour captions (a band element each) and the 48 boxes of a detail line, coloured
// from the row's `column` text, from x on, each `width` millimetres wide.
void printCaptions(report::Band& band, double x, double y, double width, const QString& startChoice);
void printSlots(report::Band& band, double x, double y, double width, double height, const QString& column);

// The print's page (letter, landscape, printed even without rows) named `title`, and the top of its
// page header band, `height` mm: the caption centred, the bank's line with the issue date, the
// receiver's line (its caption `receiverWidth` mm wide) with the operator ("Usuario Banca :"). The
// caller writes the rest from 18 mm down.
report::Band& printTop(report::Report& r, const QString& title, const QString& caption, double height,
                       const QString& bankName, const QString& issueDate, const QString& receiver,
                       double receiverWidth, const QString& user);

// The workbook of an hours grid: the first two columns as text, the 48 slots (from grid column
// `first`) as their colours only, written to the working directory and not opened. The caller adds
// the business date and the pieces of the file name.
void slotWorkbook(xl::ExportOptions& o, int first);

}  // namespace gvb::hours
