#include "accounts/CajaSele.h"

#include "platform/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmCajaSele* frmCajaSele = nullptr;

TfrmCajaSele::TfrmCajaSele(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCajaSele"));
    setCaption(QStringLiteral(".:: Seleccion ::."));
    auto* v = new QVBoxLayout(this);
    reciboPago = named(new QRadioButton(QStringLiteral("Recibo de Pago"), this), QStringLiteral("reciboPago"));
    ticketFinal = named(new QRadioButton(QStringLiteral("Ticket Final"), this), QStringLiteral("ticketFinal"));
    ambos = named(new QRadioButton(QStringLiteral("Ambos"), this), QStringLiteral("ambos"));
    for (auto* b : {reciboPago, ticketFinal, ambos}) v->addWidget(b);
    gvb::ui::ButtonRow buttons(this);
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    v->addLayout(buttons.layout());
}

TfrmCajaSele::~TfrmCajaSele() {
    if (frmCajaSele == this) frmCajaSele = nullptr;
}

void TfrmCajaSele::FormShow() { reciboPago->setChecked(true); }

void TfrmCajaSele::cmdAceptarClick() {
    const QString choice = ambos->isChecked()         ? QStringLiteral("3")
                           : ticketFinal->isChecked() ? QStringLiteral("2")
                                                      : QStringLiteral("1");
    if (target) target->setText(choice);
    setModalResult(gvb::ui::mrOk);
}
