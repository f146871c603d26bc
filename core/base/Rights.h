#pragma once
// The console user's rights string: 100 characters, position n (from 1) is '1' when right n is
// granted. Positions 1..97 are rights (six of them always granted), 98 and 100 are always '0',
// 99 is the super-user flag. The table below names every right as the rights editor shows it,
// under its column heading and sub-headings; the main menu gates its entries by these positions.
#include <QString>

#include <vector>

namespace gvb::rights {

inline constexpr int kLength = 100;
inline constexpr int kLastRight = 97;
inline constexpr int kSuperUser = 99;

struct Right {
    int position;
    QString caption;     // the check box's text
    QString heading;     // the editor's column: "PROCESOS", "CONSULTAS", ...
    QString group;       // sub-heading inside the column ("" when none)
    QString subgroup;    // second-level sub-heading inside the group ("" when none)
    bool hidden = false; // the box exists but is not shown: the position keeps what it had
};

// Every position that has a check box, in the editor's order (column by column).
const std::vector<Right>& table();
// The right at a position; nullptr for positions without a box (the fixed ones, 98 to 100).
const Right* find(int position);

// Positions written with a fixed value whatever is edited: 6, 7, 20, 23, 54, 56 ('1'), 98, 100 ('0').
bool isFixed(int position);
QChar fixedValue(int position);   // '1' or '0'; a null QChar for positions that are not fixed

// Position n of the string is '1'. A position beyond the end of the string is not granted.
bool granted(const QString& nivel, int position);
// "1" when position 99 is '1', else "0": the data module's Superusu.
QString superUserFlag(const QString& nivel);

}  // namespace gvb::rights
