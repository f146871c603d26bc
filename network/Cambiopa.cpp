#include "network/Cambiopa.h"

#include "core/TypedConfirm.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCambiopa* frmCambiopa = nullptr;

TfrmCambiopa::TfrmCambiopa(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCambiopa"));
    setCaption(QStringLiteral("frmCambiopa"));
    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    Label4 = named(new QLabel(this), QStringLiteral("Label4"));
    Edit1 = named(new gvb::kit::YesNoEdit(this), QStringLiteral("Edit1"));
    mipa = named(new QLabel(QStringLiteral("N"), this), QStringLiteral("mipa"));
    mipa->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Desea Cambiar del padre: "), Label2);
    form->addRow(QStringLiteral("Para el Padre :"), Label4);
    form->addRow(QStringLiteral("SI o NO :"), Edit1);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());
}

TfrmCambiopa::~TfrmCambiopa() {
    if (frmCambiopa == this) frmCambiopa = nullptr;
}

void TfrmCambiopa::FormShow() {
    mipa->setText(QStringLiteral("N"));
    Edit1->reset();
    if (Label2->text().isEmpty()) Label2->setText(QStringLiteral("NINGUNO"));
    Edit1->setFocus();
}

void TfrmCambiopa::cmdAgregarClick() {
    Edit1->leave();
    mipa->setText(Edit1->confirmed() ? QStringLiteral("S") : QStringLiteral("N"));
    setModalResult(gvb::ui::mrOk);
}

void TfrmCambiopa::cmdCerrarClick() {
    mipa->setText(QStringLiteral("N"));
    setModalResult(gvb::ui::mrCancel);
}
