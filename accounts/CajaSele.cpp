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
    RadioButton1 = named(new QRadioButton(QStringLiteral("Recibo de Pago"), this), QStringLiteral("RadioButton1"));
    RadioButton2 = named(new QRadioButton(QStringLiteral("Ticket Final"), this), QStringLiteral("RadioButton2"));
    RadioButton3 = named(new QRadioButton(QStringLiteral("Ambos"), this), QStringLiteral("RadioButton3"));
    for (auto* b : {RadioButton1, RadioButton2, RadioButton3}) v->addWidget(b);
    gvb::ui::ButtonRow buttons(this);
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    v->addLayout(buttons.layout());
}

TfrmCajaSele::~TfrmCajaSele() {
    if (frmCajaSele == this) frmCajaSele = nullptr;
}

void TfrmCajaSele::FormShow() { RadioButton1->setChecked(true); }

void TfrmCajaSele::cmdAceptarClick() {
    const QString choice = RadioButton3->isChecked()   ? QStringLiteral("3")
                           : RadioButton2->isChecked() ? QStringLiteral("2")
                                                       : QStringLiteral("1");
    if (target) target->setText(choice);
    setModalResult(gvb::ui::mrOk);
}
