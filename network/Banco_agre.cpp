#include "network/Banco_agre.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "network/BankChoice.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmBanco_agre* frmBanco_agre = nullptr;

TfrmBanco_agre::TfrmBanco_agre(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmBanco_agre"));
    setCaption(QStringLiteral(".:: Mantenimiento de Cuentas ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // What banco_cuenta holds: a longer value would fail the call.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    banco = named(new QComboBox(this), QStringLiteral("banco"));
    nro_cue = edit("nro_cue", 30);
    nom_cue = edit("nom_cue", 100);
    sucursal = edit("sucursal", 100);
    telefono = edit("telefono", 50);
    contacto = edit("contacto", 100);
    correo = edit("correo", 100);
    elido = named(new QLabel(this), QStringLiteral("elido"));
    baco = named(new QLabel(this), QStringLiteral("baco"));
    audito = named(new QLabel(this), QStringLiteral("audito"));
    for (QLabel* l : {elido, baco, audito}) l->hide();

    auto* group = new QGroupBox(QStringLiteral("Datos Generales:"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Banco.........:"), banco);
    form->addRow(QStringLiteral("Nro.Cuenta..:"), nro_cue);
    form->addRow(QStringLiteral("Titular.........:"), nom_cue);
    form->addRow(QStringLiteral("Sucursal......:"), sucursal);
    form->addRow(QStringLiteral("Telefono.....:"), telefono);
    form->addRow(QStringLiteral("Contacto....:"), contacto);
    form->addRow(QStringLiteral("Correo.......:"), correo);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addLayout(buttons.layout());
}

TfrmBanco_agre::~TfrmBanco_agre() {
    if (frmBanco_agre == this) frmBanco_agre = nullptr;
}

void TfrmBanco_agre::FormShow() {
    if (!gvb::banks::fill(data(), *banco)) return;
    if (elido->text() == u"0")
        banco->setCurrentIndex(banco->count() > 0 ? 0 : -1);   // a new account starts on the first bank
    else {
        gvb::banks::select(*banco, baco->text());
        // A stored bank that is no longer listed: the user chooses one, even on a change.
        if (banco->currentIndex() < 0) banco->setEnabled(true);
    }
}

void TfrmBanco_agre::cmdAceptarClick() {
    TfrmData& d = data();
    const QString bancoId = gvb::banks::chosenId(*banco);
    if (bancoId.isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar un Banco"));
        banco->setFocus();
        return;
    }
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("banco_cuenta_mant"),
               {elido->text(), nro_cue->text(), nom_cue->text(), gvb::identity::bank(d), sucursal->text(),
                contacto->text(), telefono->text(), correo->text(), bancoId});
    if (!r) {
        gvb::showFailure(r);   // nothing was stored: the editor stays open
        return;
    }
    d.Query1->Close();
    d.audit(audito->text() + QStringLiteral(" La cuenta Nro. -> ") + nro_cue->text() + QStringLiteral("  Del  ") +
            banco->currentText());
    setModalResult(gvb::ui::mrOk);
}

void TfrmBanco_agre::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
