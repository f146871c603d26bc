#pragma once
// gvb::Decimal in Qt values. A QVariant holds a Decimal as it is (sixteen bytes, stored inline), so
// grids and reports carry exact amounts without converting them to double on the way.
//
//   QVariant v = gvb::toVariant(amount);
//   if (gvb::holdsDecimal(v)) ... v.value<gvb::Decimal>() ...
//   std::optional<gvb::Decimal> d = gvb::decimalOf(anyValue);   // numbers and numeric texts
#include "platform/base/NumberMask.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace gvb {

inline QVariant toVariant(const Decimal& d) { return QVariant::fromValue(d); }
inline bool holdsDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

// A value read as an exact number: a Decimal, an integer, a double (as the decimal it reads as), or
// a plain decimal text ("1,234.50" included); nullopt for anything else, empty and null values too.
std::optional<Decimal> decimalOf(const QVariant& value);

}  // namespace gvb
