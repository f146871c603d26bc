/*
 * Converts between the weekday mask and a day checklist, and reads a Monday-first digit text into
 * the same mask.
 */
#include "core/DayMask.h"

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QStringList>

#include <algorithm>

namespace gvb::days {

gvb::ui::CheckList* makeDayList(QWidget* parent) {
    auto* list = gvb::ui::named(new gvb::ui::CheckList(parent), QStringLiteral("Listado"));
    QStringList names;
    for (const char* d : kDays) names << QString::fromLatin1(d);
    list->setItems(names);
    return list;
}

int maskOfTicks(const gvb::ui::CheckList& days) {
    int mask = 0;
    // Bounded by both seven and the list's count, so a shorter list gives only its own bits and
    // any items past Sunday are ignored.
    for (int k = 0; k < 7 && k < days.Count(); ++k)
        if (days.Checked(k)) mask |= 1 << k;
    return mask;
}

void tickMask(gvb::ui::CheckList& days, int mask) {
    for (int k = 0; k < 7 && k < days.Count(); ++k) days.setChecked(k, (mask & (1 << k)) != 0);
}

std::uint64_t BinToInt(const QString& text) {
    QString t = text.toUpper();
    if (t.endsWith(QLatin1Char('B'))) t.chop(1);
    std::uint64_t value = 0;
    for (QChar c : t) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1')) return 0;
        value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
    }
    return value;
}

int maskOfDayText(const QString& dayText) {
    QString reversed = dayText;
    std::reverse(reversed.begin(), reversed.end());
    // A text of more than 31 digits can exceed int, so the value is clamped to INT_MAX instead of
    // wrapping; a text with any character other than 0 and 1 gives 0.
    return static_cast<int>(std::min<std::uint64_t>(BinToInt(reversed), 0x7fffffff));
}

}  // namespace gvb::days
