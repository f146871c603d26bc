#pragma once
// The condition the serial and device lists of an agency add on a sub-bank console, so an agency
// outside the console's sub-tree lists nothing: " and esmiag(COD_AGEncia,<bank>)='SI'"; nothing on
// the head office's console.
#include "core/Data.h"
#include "core/base/Scope.h"

#include <QString>

namespace gvb::network {

inline QString serialScope(const TfrmData& d) {
    if (!gvb::scope::isSubBankConsole(d)) return {};
    return QStringLiteral(" and esmiag(COD_AGEncia,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
}

}  // namespace gvb::network
