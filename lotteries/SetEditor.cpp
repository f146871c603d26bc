#include "lotteries/SetEditor.h"

#include "lotteries/LimitLists.h"
#include "lotteries/LotterySelector.h"

namespace gvb::limits {

SetEditor::SetEditor(QWidget* parent, const QString& name, const QString& caption, lotset::Variant choices)
    : TForm(parent) {
    setObjectName(name);
    setCaption(caption);
    receptor = receiverBox(this);
    selector = new lotset::Selector(this, std::move(choices));
    cLoteria = selector->cLoteria;
    Muestra = selector->Muestra;
    listado = selector->listado;
    Combo = selector->Combo;
    filter_ = limits::filterRow(this, cLoteria);
}

}  // namespace gvb::limits
