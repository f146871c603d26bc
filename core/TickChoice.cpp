#include "core/TickChoice.h"

#include "platform/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace gvb::kit {

TickList::TickList(QWidget* parent, const QString& name, const QString& caption) : TForm(parent) {
    using ui::named;
    setObjectName(name);
    setCaption(caption);
    resize(420, 420);

    listado = named(new ui::CheckList(this), QStringLiteral("listado"));
    Memo1 = named(new ui::Memo(this), QStringLiteral("Memo1"));
    gru = named(new QLabel(this), QStringLiteral("gru"));
    trai = named(new QLabel(this), QStringLiteral("trai"));
    Memo1->hide();
    for (QLabel* l : {gru, trai}) l->hide();

    ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(listado, 1);
    outer->addLayout(buttons.layout());
}

TickChoice::TickChoice(QWidget* parent, const QString& name, const QString& caption)
    : TickList(parent, name, caption) {
    gru2 = ui::named(new QLabel(this), QStringLiteral("gru2"));
    xx = ui::named(new QLabel(this), QStringLiteral("xx"));
    for (QLabel* l : {gru2, xx}) l->hide();
    on(listado, &ui::CheckList::ClickCheck, [this](int index, bool) { listadoClickCheck(index); });
}

void TickChoice::start() {
    clicked_ = -1;
    xx->setText(gru->text());
    gru2->setText(gru->text());
    const QSignalBlocker quiet(listado);
    listado->clear();
    Memo1->setLines({});
}

void TickChoice::offer(const QStringList& items, const QStringList& codes, int ticked) {
    const QSignalBlocker quiet(listado);
    listado->setItems(items);
    Memo1->setLines(codes);
    if (ticked >= 0 && ticked < listado->Count()) listado->setChecked(ticked, true);
}

void TickChoice::listadoClickCheck(int index) {
    if (index < 0 || index >= listado->Count()) return;
    {
        const QSignalBlocker quiet(listado);
        listado->setAllChecked(false);
        listado->setChecked(index, true);
    }
    clicked_ = index;
    cmdAceptar->setEnabled(true);
    xx->setText(listado->item(index)->text());
}

void TickChoice::cmdAceptarClick() {
    gru2->setText(xx->text());
    chosen();
    setModalResult(ui::mrOk);
}

void TickChoice::reject() {
    gru2->setText(gru->text());
    TForm::reject();
}

}  // namespace gvb::kit
