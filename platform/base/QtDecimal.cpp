/*
 * Reads a QVariant as an exact Decimal according to its type. A Decimal it holds comes back as it
 * is, and signed integers go through fromInt. Unsigned integers, finite doubles and texts become
 * decimal text read by Decimal::parse. Anything else gives nullopt.
 */
#include "platform/base/QtDecimal.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace gvb {

std::optional<Decimal> decimalOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (holdsDecimal(v)) return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return Decimal::fromInt(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        // Read through text, since values above the long long range would not fit fromInt.
        return Decimal::parse(std::to_string(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, d);
        return Decimal::parse(std::string_view(buf, std::size_t(res.ptr - buf)));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Decimal::parse(v.toString().toStdString());
    default:
        return std::nullopt;
    }
}

}  // namespace gvb
