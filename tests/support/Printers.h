#pragma once
// How the tests print the project's own values in a failed assertion.
#include "platform/base/NumberMask.h"

#include <ostream>

namespace gvb {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString(); }
}  // namespace gvb
