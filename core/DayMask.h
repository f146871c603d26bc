#pragma once
// The weekday mask: a set of weekdays as one whole number, Lunes 1, Martes 2, Miercoles 4, Jueves 8,
// Viernes 16, Sabado 32, Domingo 64, summed (0 to 127). Lotteries keep their playing days this way,
// loans and fixed charges their collection days. A day checklist shows it, item k (0 Monday ..
// 6 Sunday) standing for 2 to the power k.
//
//   Listado = gvb::days::makeDayList(this);                 // "Lunes" .. "Domingo", none ticked
//   gvb::days::tickMask(*Listado, 5);                       // Monday and Wednesday
//   const int mask = gvb::days::maskOfTicks(*Listado);      // 5
//   gvb::days::maskOfDayText("1010000");                    // a loan row's LMMJVSD text: 5
#include <QString>

#include <array>
#include <cstdint>

class QWidget;
namespace gvb::ui {
class CheckList;
}

namespace gvb::days {

// The day names in mask order, as the day checklists show them.
inline constexpr std::array<const char*, 7> kDays{"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado",
                                                  "Domingo"};

// A checklist named "Listado" holding the seven days, none ticked.
gvb::ui::CheckList* makeDayList(QWidget* parent);
// The mask of the ticked days of a day checklist.
int maskOfTicks(const gvb::ui::CheckList& days);
// Ticks day k (0 Monday .. 6 Sunday) when bit 2^k of the mask is set, and clears it otherwise.
void tickMask(gvb::ui::CheckList& days, int mask);

// A text of binary digits read as a number: upper-cased, a trailing "B" dropped, then read from the
// left; any character other than "0" and "1" makes the whole answer 0.
std::uint64_t BinToInt(const QString& text);
// The mask of a day text with one character per weekday, Monday first ("1010000" is Monday and
// Wednesday: 5): the text reversed, so Monday is the lowest digit, read by BinToInt.
int maskOfDayText(const QString& dayText);

}  // namespace gvb::days
