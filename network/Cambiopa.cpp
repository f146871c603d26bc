#include "network/Cambiopa.h"

#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCambiopa* frmCambiopa = nullptr;

namespace {
bool cambiopaYes(const QString& t) { return t == u"SI" || t == u"si"; }
}  // namespace

TfrmCambiopa::TfrmCambiopa(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCambiopa"));
    setCaption(QStringLiteral("frmCambiopa"));
    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    Label4 = named(new QLabel(this), QStringLiteral("Label4"));
    Edit1 = named(new QLineEdit(this), QStringLiteral("Edit1"));
    Edit1->setMaxLength(2);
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
    Edit1->installEventFilter(this);
}

TfrmCambiopa::~TfrmCambiopa() {
    if (frmCambiopa == this) frmCambiopa = nullptr;
}

void TfrmCambiopa::FormShow() {
    mipa->setText(QStringLiteral("N"));
    Edit1->setText(QStringLiteral("NO"));
    if (Label2->text().isEmpty()) Label2->setText(QStringLiteral("NINGUNO"));
    Edit1->setFocus();
}

bool TfrmCambiopa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusOut) gvb::ui::guarded([this] { Edit1Exit(); });
    return TForm::eventFilter(watched, event);
}

void TfrmCambiopa::Edit1Exit() {
    const QString t = Edit1->text();
    if (cambiopaYes(t) || t == u"NO" || t == u"no") return;
    Edit1->setText(QStringLiteral("NO"));
    ShowMessage(QStringLiteral("Debe Escribir SI o NO.."));
    Edit1->setFocus();
}

void TfrmCambiopa::cmdAgregarClick() {
    Edit1Exit();
    mipa->setText(cambiopaYes(Edit1->text()) ? QStringLiteral("S") : QStringLiteral("N"));
    setModalResult(gvb::ui::mrOk);
}

void TfrmCambiopa::cmdCerrarClick() {
    mipa->setText(QStringLiteral("N"));
    setModalResult(gvb::ui::mrCancel);
}
