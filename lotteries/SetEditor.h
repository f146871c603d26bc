#pragma once
// The head every blocking and limit editor of a receiver shares: the hidden receiver box receptor (six
// characters, set by the list before every showing), the selector of the lottery set its choices
// table describes, and the "Filtrado:" line that shows the selector's choice. The form lays out
// filterRow() and listado where it wants them.
#include "lotteries/LotterySet.h"
#include "platform/Form.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}

namespace gvb::limits {

class SetEditor : public TForm {
    Q_OBJECT
public:
    QLineEdit* receptor = nullptr;   // hidden: the receiver code, or "TODOS"
    gvb::lotset::Selector* selector = nullptr;
    QComboBox* cLoteria = nullptr;        // "Filtrado:" and the selector's other controls
    QComboBox* Muestra = nullptr;
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;

protected:
    SetEditor(QWidget* parent, const QString& name, const QString& caption, lotset::Variant choices);
    QHBoxLayout* filterRow() const { return filter_; }

private:
    QHBoxLayout* filter_ = nullptr;
};

}  // namespace gvb::limits
