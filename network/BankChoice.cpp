/*
 * Fills, searches and reads the bank combo of the account and vendor editors. fill must run first:
 * select and chosenId work only on the items it placed. An item is matched by comparing
 * TfrmData::mino of its text with the wanted id.
 */
#include "network/BankChoice.h"

#include "core/Data.h"
#include "core/GridFill.h"

#include <QComboBox>

namespace gvb::banks {

bool fill(TfrmData& d, QComboBox& combo) {
    combo.clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM banco order by id"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::fillCombo(combo, *r.query(), {{QStringLiteral("id"), QStringLiteral("nombre_ban")}});
    return true;
}

void select(QComboBox& combo, const QString& id) {
    const QString wanted = id.trimmed();
    // A blank id skips the loop and falls through to no selection. Otherwise the id is trimmed
    // before comparing, so " 7 " is looked up as "7".
    for (int i = 0; !wanted.isEmpty() && i < combo.count(); ++i) {
        if (TfrmData::mino(combo.itemText(i)) == wanted) {
            combo.setCurrentIndex(i);
            return;
        }
    }
    combo.setCurrentIndex(-1);
}

QString chosenId(const QComboBox& combo) {
    return combo.currentIndex() < 0 ? QString() : TfrmData::mino(combo.currentText());
}

}  // namespace gvb::banks
