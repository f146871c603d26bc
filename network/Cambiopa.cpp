/*
 * A small confirmation dialog: it shows the old and new parent and records the typed answer in the
 * hidden label mipa. FormShow resets mipa to 'N' and clears the answer at each showing. Aceptar
 * sets mipa from the answer, and Cerrar forces 'N'. Both buttons end the modal loop, so the caller
 * must read mipa, not the modal result, to know whether to change the parent.
 */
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
    padreActual = named(new QLabel(this), QStringLiteral("padreActual"));
    padreNuevo = named(new QLabel(this), QStringLiteral("padreNuevo"));
    confirmacion = named(new gvb::kit::YesNoEdit(this), QStringLiteral("confirmacion"));
    // Starts as 'N', so a dialog closed any way other than Aceptar reads as not confirmed.
    mipa = named(new QLabel(QStringLiteral("N"), this), QStringLiteral("mipa"));
    mipa->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Desea Cambiar del padre: "), padreActual);
    form->addRow(QStringLiteral("Para el Padre :"), padreNuevo);
    form->addRow(QStringLiteral("SI o NO :"), confirmacion);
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
    // Reset at each showing so an 'S' from an earlier showing cannot carry over.
    mipa->setText(QStringLiteral("N"));
    confirmacion->reset();
    if (padreActual->text().isEmpty()) padreActual->setText(QStringLiteral("NINGUNO"));
    confirmacion->setFocus();
}

void TfrmCambiopa::cmdAgregarClick() {
    // The edit is left before confirmed() is read, so the answer is read from the edit in its left
    // state.
    confirmacion->leave();
    mipa->setText(confirmacion->confirmed() ? QStringLiteral("S") : QStringLiteral("N"));
    // Returns mrOk even when the answer is not SI: Aceptar with "NO" gives Ok with mipa 'N'.
    setModalResult(gvb::ui::mrOk);
}

void TfrmCambiopa::cmdCerrarClick() {
    mipa->setText(QStringLiteral("N"));
    setModalResult(gvb::ui::mrCancel);
}
