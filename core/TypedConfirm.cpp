#include "core/TypedConfirm.h"

#include "platform/Dialogs.h"

#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gvb::kit {

YesNoEdit::YesNoEdit(QWidget* parent) : QLineEdit(QStringLiteral("NO"), parent) { setMaxLength(2); }

void YesNoEdit::reset() { setText(QStringLiteral("NO")); }

bool YesNoEdit::confirmed() const { return text() == u"SI" || text() == u"si"; }

bool YesNoEdit::leave() {
    if (confirmed() || text() == u"NO" || text() == u"no") return true;
    reset();
    ShowMessage(QStringLiteral("Debe Escribir SI o NO.."));
    setFocus();
    return false;
}

void YesNoEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    gvb::ui::guarded([this] { leave(); });
}

TypedConfirmForm::TypedConfirmForm(QWidget* parent, const ConfirmSpec& spec) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(spec.name);
    setCaption(spec.caption);
    auto* outer = new QVBoxLayout(this);
    for (const ConfirmLine& l : spec.lines) {
        auto* shown = new QLabel(l.text, this);
        shown->setAlignment(Qt::AlignCenter);
        if (!l.label.isEmpty()) shown->setObjectName(l.label);
        else {
            QFont f = shown->font();
            f.setBold(true);
            shown->setFont(f);
        }
        outer->addWidget(shown);
    }
    Edit1 = named(new YesNoEdit(this), QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignCenter);
    outer->addWidget(Edit1, 0, Qt::AlignHCenter);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    buttons.stretch();
    outer->addLayout(buttons.layout());
}

QLabel* TypedConfirmForm::label(const QString& name) const { return findChild<QLabel*>(name); }

void TypedConfirmForm::FormShow() {
    marca = 0;
    Edit1->reset();
    Edit1->setFocus();
}

void TypedConfirmForm::cmdAceptarClick() {
    Edit1->leave();
    marca = Edit1->confirmed() ? 1 : 0;
    setModalResult(gvb::ui::mrOk);
}

void TypedConfirmForm::cmdCerrarClick() {
    marca = 0;
    setModalResult(gvb::ui::mrCancel);
}

}  // namespace gvb::kit
