#include "sales/SalesHistory.h"

#include "core/Data.h"

namespace gvb::sales {

std::optional<QString> historyTable(const QString& name) {
    // Compared exactly: the table's name is a constant of the program, never typed.
    if (name == kAgencyHistory) return kAgencyHistory;
    if (name == kSubBankHistory) return kSubBankHistory;
    return std::nullopt;
}

}  // namespace gvb::sales
