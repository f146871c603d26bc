#pragma once
// The regional rules of platform/base/Regional.h for Qt values: dates, times and numbers as the
// console shows them, whatever the machine's locale.
#include "platform/base/Regional.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace gvb::regional {

inline QString formatNumber(double value, const QString& mask) {
    return QString::fromStdString(formatNumber(value, std::string_view(mask.toStdString())));
}

inline std::optional<double> parseNumber(const QString& text) { return parseNumber(std::string_view(text.toStdString())); }

inline QString shortDate(const QDate& d) {
    if (!d.isValid()) return {};
    return QString::fromStdString(shortDate(Date{d.year(), d.month(), d.day()}));
}

inline QDate parseShortDateQ(const QString& text) {
    auto d = parseShortDate(std::string_view(text.trimmed().toStdString()));
    return d ? QDate(d->year, d->month, d->day) : QDate();
}

inline QString longTime(const QTime& t) {
    if (!t.isValid()) return {};
    return QString::fromStdString(longTime(t.hour(), t.minute(), t.second()));
}

inline QString shortDateTime(const QDateTime& dt) { return shortDate(dt.date()) + u' ' + longTime(dt.time()); }

}  // namespace gvb::regional
