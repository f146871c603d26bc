/*
 * Collects owner, address and telephone for a new report destination and stores them through
 * b_correo_nuv on Query1, together with the password from xclavo. FormShow empties the three boxes
 * but not xclavo, so the caller sets xclavo before ShowModal. On success the addition is audited
 * and the window returns mrOk; Cancelar returns mrCancel.
 */
#include "network/CreaCorreo.h"

#include "core/Data.h"
#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmCreaCorreo* frmCreaCorreo = nullptr;

TfrmCreaCorreo::TfrmCreaCorreo(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCreaCorreo"));
    setCaption(QStringLiteral(".:: Crea Correo y Telefono ::."));

    // What b_correo holds: a longer value would fail the call.
    xpro = named(new QLineEdit(this), QStringLiteral("xpro"));
    xpro->setMaxLength(100);
    xcor = named(new QLineEdit(this), QStringLiteral("xcor"));
    xcor->setMaxLength(100);
    xtel = named(new QLineEdit(this), QStringLiteral("xtel"));
    xtel->setMaxLength(50);
    xclavo = named(new QLabel(this), QStringLiteral("xclavo"));
    xclavo->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Propietario:"), xpro);
    form->addRow(QStringLiteral("Correo:"), xcor);
    form->addRow(QStringLiteral("Telefono:"), xtel);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar =
        buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { cmdCancelarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());
}

TfrmCreaCorreo::~TfrmCreaCorreo() {
    if (frmCreaCorreo == this) frmCreaCorreo = nullptr;
}

void TfrmCreaCorreo::FormShow() {
    xpro->clear();
    xcor->clear();
    xtel->clear();
}

void TfrmCreaCorreo::cmdAceptarClick() {
    TfrmData& d = data();
    // Arguments go in the procedure's order: address first, then owner, telephone and password.
    // This differs from the order of the boxes on screen.
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_correo_nuv"),
                                  {xcor->text(), xpro->text(), xtel->text(), xclavo->text()});
    if (!r) {
        gvb::showFailure(r);   // nothing was stored: the editor stays open
        return;
    }
    d.Query1->Close();
    d.audit(QStringLiteral("Creo El correo :") + xcor->text() + QStringLiteral("      De  : ") + xpro->text() +
            QStringLiteral("       Telefono : ") + xtel->text());
    // Set only once the row is stored and audited. The list caller rereads its grid whatever
    // result comes back.
    setModalResult(gvb::ui::mrOk);
}

void TfrmCreaCorreo::cmdCancelarClick() { setModalResult(gvb::ui::mrCancel); }
