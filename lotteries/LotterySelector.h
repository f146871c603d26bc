#pragma once
// The lottery-set selector of the bulk forms, built once: the visible choice combo cLoteria with its
// hidden twin Muestra, the checklist listado of the current choice's lotteries (or operators, or
// products) and the hidden lists Combo (the lotteries' ids) and codolot (operator or product values)
// beside it, entry for entry. The form describes its variant (LotterySet.h) and places the visible
// controls in its layout; the selector makes, names and wires them:
//
//   selector = new gvb::lotset::Selector(this, variant);
//   cLoteria = selector->cLoteria;  listado = selector->listado;  ...
//   layout->addWidget(cLoteria);  layout->addWidget(listado);
//   // FormShow:   selector->reset();
//   // "Aceptar":  const auto set = selector->collect();  if (!set) return;  ... call with *set ...
//
// The choice box takes only its entries. Choosing an entry (as the user does, or by setting the
// combo's index) moves Muestra to the same position and refills the checklist for the new choice;
// ticks are lost at every refill. reset() rebuilds the choices and selects the first without a refill.
#include "lotteries/LotterySet.h"

#include <QObject>

#include <optional>

class QComboBox;
class TForm;
namespace gvb::ui {
class CheckList;
}

namespace gvb::lotset {

class Selector : public QObject {
    Q_OBJECT
public:
    Selector(TForm* form, Variant variant);

    QComboBox* cLoteria = nullptr;        // the choices, shown
    QComboBox* Muestra = nullptr;         // hidden: each choice's hidden entry, same position
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;           // hidden: the id of each lottery entry
    QComboBox* codolot = nullptr;         // hidden: the value of each operator or product entry

    const Variant& variant() const { return variant_; }
    // Another table of choices (a set editor whose choices follow its caller's filter); shown at the
    // next reset().
    void setVariant(Variant variant) { variant_ = std::move(variant); }
    int choiceIndex() const;
    const Choice& choice() const;

    // Empties both combos and the lists, fills the choices and selects the first; no refill.
    void reset();
    // Muestra follows the position of cLoteria (the choice's click).
    void choiceClick();
    // Refills the checklist and its hidden lists for the current choice (the choice's change, and
    // after a save, so the new states show). A failed statement shows its failure; the lists stay empty.
    void refill();
    // The set argument of the current choice; with nothing ticked on a checklist choice it shows
    // "Debe seleccionar al menos una Lotería" and gives nothing.
    std::optional<QString> collect() const;
    // The hidden values (ids, or operator or product values) of the ticked entries, in checklist order.
    QStringList tickedValues() const;

private:
    void chosen();

    TForm* form_;
    Variant variant_;
    bool resetting_ = false;
};

}  // namespace gvb::lotset
