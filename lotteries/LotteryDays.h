#pragma once
// What the lottery list's detail panel and the lottery editor share: the seven weekdays of a lottery
// (its day mask, Monday 1 ... Sunday 64, and per weekday the closing hour and the two limits) and the
// controls that show them.
#include "core/DayMask.h"

#include <QString>

#include <array>
#include <optional>

class QLineEdit;
class QWidget;
class QGridLayout;
namespace gvb {
class Query;
}
namespace gvb::ui {
class CheckList;
}

namespace gvb::lotdays {

// The mask as stored: nothing when empty or not a whole number from 0 to 127.
std::optional<int> maskOf(const QString& stored);
// The day checklist and its mask: core/DayMask.h.

// A closing hour as the boxes show it, "hh:mm" ("" for none).
QString hourText(const QString& stored);

// The controls of the seven days: the checklist and the three columns of boxes (row n beside day
// n), named Listado, hl1..hl7, tri1..tri7, ter1..ter7 (the limits amount boxes), laid out with their headings.
struct DayBoxes {
    gvb::ui::CheckList* Listado = nullptr;
    std::array<QLineEdit*, 7> hl{};
    std::array<QLineEdit*, 7> tri{};
    std::array<QLineEdit*, 7> ter{};
};
DayBoxes makeDayBoxes(QWidget* parent, QGridLayout* layout, int firstRow);
// Fills the 21 boxes from a catalogue row (hora_lotN as "hh:mm", tope_triN and tope_terN as stored).
void showRow(const DayBoxes& boxes, const gvb::Query& row);

}  // namespace gvb::lotdays
