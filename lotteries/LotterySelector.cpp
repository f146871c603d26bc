#include "lotteries/LotterySelector.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QComboBox>

#include <stdexcept>

namespace gvb::lotset {

Selector::Selector(TForm* form, Variant variant) : QObject(form), form_(form), variant_(std::move(variant)) {
    using gvb::ui::named;
    cLoteria = named(new QComboBox(form), QStringLiteral("cLoteria"));
    cLoteria->setEditable(false);
    Muestra = named(new QComboBox(form), QStringLiteral("Muestra"));
    listado = named(new gvb::ui::CheckList(form), QStringLiteral("listado"));
    Combo = named(new QComboBox(form), QStringLiteral("Combo"));
    codolot = named(new QComboBox(form), QStringLiteral("codolot"));
    for (QComboBox* hidden : {Muestra, Combo, codolot}) hidden->hide();
    form->on(cLoteria, &QComboBox::currentIndexChanged, [this] {
        if (!resetting_) chosen();
    });
}

int Selector::choiceIndex() const { return cLoteria->currentIndex(); }

const Choice& Selector::choice() const {
    const int i = choiceIndex();
    if (i < 0 || i >= static_cast<int>(variant_.choices.size()))
        throw std::out_of_range("lottery set: no choice is selected");
    return variant_.choices[static_cast<size_t>(i)];
}

void Selector::reset() {
    resetting_ = true;
    cLoteria->clear();
    Muestra->clear();
    for (const Choice& c : variant_.choices) {
        cLoteria->addItem(c.shown);
        Muestra->addItem(c.hidden);
    }
    cLoteria->setCurrentIndex(variant_.choices.empty() ? -1 : 0);
    Muestra->setCurrentIndex(cLoteria->currentIndex());
    resetting_ = false;
    listado->clear();
    Combo->clear();
    codolot->clear();
}

void Selector::choiceClick() { Muestra->setCurrentIndex(cLoteria->currentIndex()); }

void Selector::chosen() {
    choiceClick();
    refill();
}

void Selector::refill() {
    if (choiceIndex() < 0) return;
    const Choice& c = choice();
    if (c.kind == SetKind::Fixed && variant_.fixedKeepsChecklist) return;
    listado->clear();
    Combo->clear();
    codolot->clear();
    if (c.kind == SetKind::Fixed || !c.statement) return;

    TfrmData& d = form_->data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9, c.statement([&d](const QString& v) { return d.Q(v); }));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    QStringList entries;
    for (q.First(); !q.Eof(); q.Next()) {
        if (c.kind == SetKind::Lotteries) {
            const QString code = q.FieldByName(QStringLiteral("codigo_lot")).AsString();
            switch (variant_.entries) {
            case EntryStyle::UpperCode: entries << code.toUpper(); break;
            case EntryStyle::StoredCode: entries << code; break;
            case EntryStyle::WithState:
                entries << lineWithState(code, q.FieldByName(QStringLiteral("estado_lot")).AsString());
                break;
            }
            Combo->addItem(q.FieldByName(QStringLiteral("id")).AsString().toUpper());
        } else {
            const QString value = q.FieldByName(c.valueField).AsString();
            entries << (variant_.entries == EntryStyle::WithState
                            ? lineWithState(value, q.FieldByName(QStringLiteral("estado_lot")).AsString())
                            : value);
            codolot->addItem(value.toUpper());
        }
    }
    q.Close();
    listado->setItems(entries);
}

QStringList Selector::tickedValues() const {
    QComboBox* hidden = choiceIndex() >= 0 && (choice().kind == SetKind::Operators || choice().kind == SetKind::Products)
                            ? codolot
                            : Combo;
    QStringList out;
    for (int i : listado->checkedIndexes()) {
        if (i < hidden->count()) out << hidden->itemText(i);
    }
    return out;
}

std::optional<QString> Selector::collect() const {
    const SetArgument a = setArgument(variant_, choiceIndex(), tickedValues());
    if (!a.ok) {
        ShowMessage(a.message);
        return std::nullopt;
    }
    return a.value;
}

}  // namespace gvb::lotset
