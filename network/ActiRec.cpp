#include "network/ActiRec.h"

#include "network/Activa_desrece.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmActiRec* frmActiRec = nullptr;

TfrmActiRec::TfrmActiRec(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmActiRec"));
    setCaption(QStringLiteral(".:Acti_Rec:."));

    GroupBox1 = named(new QGroupBox(QStringLiteral("Activar /Descativar "), this), QStringLiteral("GroupBox1"));
    activar = named(new QRadioButton(QStringLiteral("ACTIVAR"), GroupBox1), QStringLiteral("activar"));
    desactivar = named(new QRadioButton(QStringLiteral("DESACTIVAR"), GroupBox1), QStringLiteral("desactivar"));
    maximoDeuda = named(new QRadioButton(QStringLiteral("MAXIMO DEUDA"), GroupBox1), QStringLiteral("maximoDeuda"));
    activar->setChecked(true);
    maximo = named(new QLineEdit(GroupBox1), QStringLiteral("maximo"));
    // Every key but a digit, Backspace included, types "0".
    gvb::ui::KeyFilter::install(maximo, gvb::ui::KeyFilter::digits() + u'\b', gvb::ui::KeyFilter::DropBeep);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(activar);
    group->addWidget(desactivar);
    auto* debt = new QHBoxLayout;
    debt->addWidget(maximoDeuda);
    debt->addWidget(maximo);
    group->addLayout(debt);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(GroupBox1);
    outer->addLayout(buttons.layout());
}

TfrmActiRec::~TfrmActiRec() {
    if (frmActiRec == this) frmActiRec = nullptr;
}

void TfrmActiRec::cmdAgregarClick() {
    auto& f = gvb::ui::single<TfrmActiva_desrece>();
    f.marca->setText(QStringLiteral("S"));
    if (activar->isChecked()) {
        f.xmesa->setText(QStringLiteral("ACTIVAR"));
        f.xz->setText(QStringLiteral("A"));
    } else if (desactivar->isChecked()) {
        f.xmesa->setText(QStringLiteral("DESACTIVAR"));
        f.xz->setText(QStringLiteral("D"));
    } else {
        f.xmesa->setText(QStringLiteral("MAX.DEUDA ") + maximo->text());
        f.xz->setText(maximo->text());
    }
    setModalResult(gvb::ui::mrOk);
}

void TfrmActiRec::cmdCerrarClick() {
    gvb::ui::single<TfrmActiva_desrece>().marca->setText(QStringLiteral("N"));
    Close();
}
