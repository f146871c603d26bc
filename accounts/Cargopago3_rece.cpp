#include "accounts/Cargopago3_rece.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using gvb::ui::ColumnKind;

Tfrmcargopago3_rece* frmcargopago3_rece = nullptr;

Tfrmcargopago3_rece::Tfrmcargopago3_rece(QWidget* parent) : PaymentEntryDialog(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmcargopago3_rece"));
    setCaption(QStringLiteral(".:: Cargar Pagos y Envios de Receptores ::. "));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));

    layOut(QStringLiteral("PAGOS Y ENVIOS    (RECEPTORES)"),
           {{QStringLiteral("Receptor........:"), cLoteriar},
            {QStringLiteral("Monto.............:"), xmoto},
            {QStringLiteral("Pago en .........:"), combo_ban},
            {{}, ajustes, bancoTitulo},
            {{}, nro_docu, documentoTitulo},
            {QStringLiteral("Descripcion.....:"), description}},
           {QStringLiteral("Fecha :"), QStringLiteral("Pendiente:"), QStringLiteral("Ajustes:"), QStringLiteral("Saldo:")},
           {nro_docu});
}

Tfrmcargopago3_rece::~Tfrmcargopago3_rece() {
    if (frmcargopago3_rece == this) frmcargopago3_rece = nullptr;
}

QString Tfrmcargopago3_rece::code() const { return gvb::acc::codeOf(cLoteriar->text()); }

void Tfrmcargopago3_rece::FormShow() {
    TfrmData& d = data();
    gvb::acc::resetPaymentMode(d, paymentMode());
    cLoteriar->setEnabled(false);
    const bool allowed = gvb::acc::paymentsAllowed(d.modipago);
    xmoto->setEnabled(allowed);
    if (allowed) xmoto->setFocus();
    Rellenao();
}

void Tfrmcargopago3_rece::Rellenao() {
    TfrmData& d = data();
    gvb::acc::fillDayList(d, *Tabla, xb,
                          QStringLiteral("select *,b_cualcuenta(cuenta) as cue from pagos_envios_rec where cod_agencia=") +
                              d.Q(code()) + QStringLiteral(" and fecha=") + d.Q(compactDate()) +
                              QStringLiteral(" order by id desc"));
    xmoto->clear();
}

void Tfrmcargopago3_rece::cmdCerrarClick() {
    gvb::acc::leaveOpenerAsItWas(openerFlag);
    Close();
}

void Tfrmcargopago3_rece::cmdBuscarClick() {
    if (!gvb::acc::paymentReady(paymentMode(), *xmoto)) return;
    TfrmData& d = data();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_pagos_envios_rec"),
                                  {code(), compactDate(), xmoto->amountText(), description->text(), gvb::identity::cheuser(d),
                                   gvb::identity::bank(d), elid->text(), nro_docu->text(), sema->text()});
    if (!r) {
        // The entries stay for another try; after a lost answer the list tells whether it was recorded.
        gvb::showFailure(r);
        if (r.lostConnection()) {
            const QString typed = xmoto->text();
            Rellenao();
            xmoto->setText(typed);
        }
        return;
    }
    Rellenao();
    setModalResult(gvb::ui::mrOk);
}
