/*
 * Runs the dialog that enters a various charge for a sub-bank; the charge is posted to the picked
 * receiver itself. With sema "1" the opener has filled cLoteriar and openerFlag, and the receiver
 * is fixed. Any other value makes xbr a picker. relle_ajus and Rellenao both work from code(), and
 * xbrClick reruns them after each pick. cmdBuscarClick posts through the server call
 * cargo_var_rec, then closes with an OK result or reloads for the next charge.
 */
#include "accounts/Cargosvar_rece.h"

#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using gvb::ui::ColumnKind;

TfrmCargosvar_rece* frmCargosvar_rece = nullptr;

TfrmCargosvar_rece::TfrmCargosvar_rece(QWidget* parent) : EntryDialog(parent, gvb::acc::DayListKind::Charges) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCargosvar_rece"));
    setCaption(QStringLiteral("Cargos Varios (Receptor)"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    sema = named(new QLabel(this), QStringLiteral("sema"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{cLoteriar, sema}) hidden->hide();
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    const auto choice = gvb::acc::makeConceptChoice(this, &conceptIds_);
    ajustes = choice.concepts;
    elid = choice.id;
    QWidget* conceptRow = choice.row;
    layOut(QStringLiteral("AJUSTES / CARGOS VARIOS      (RECEPTORES)"),
           {{QStringLiteral("Receptor....:"), xbr},
            {QStringLiteral("Monto........:"), xmoto},
            {QStringLiteral("Descripcion.:"), description},
            {QStringLiteral("Ajuste Por..:"), conceptRow}},
           {QStringLiteral("Fecha :"), QStringLiteral("Pendiente:"), QStringLiteral("Pago/Envio:"), QStringLiteral("Saldo:")});

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmCargosvar_rece::~TfrmCargosvar_rece() {
    if (frmCargosvar_rece == this) frmCargosvar_rece = nullptr;
}

QString TfrmCargosvar_rece::code() const { return gvb::acc::codeOf(cLoteriar->text()); }

void TfrmCargosvar_rece::FormShow() {
    TfrmData& d = data();
    // Here only "1" means sheet mode; any other value opens in day-list mode.
    if (sema->text() != QStringLiteral("1")) {
        // From the day list: no sub-bank until one is picked. The console's own code is none: a bank's
        // account with its parent is written only from above it.
        openerFlag = nullptr;
        xbr->setEnabled(true);
        XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
        // With the code empty, a save is refused until a receiver is picked.
        cLoteriar->clear();
    } else {
        xbr->setEnabled(false);
    }
    // In sheet mode the button just shows the receiver set by the opener.
    xbr->setText(cLoteriar->text());
    const bool allowed = gvb::acc::chargesAllowed(d.modipago);
    xmoto->setEnabled(allowed);
    if (allowed) xmoto->setFocus();
    // The concepts and the balances are both keyed on code(), so the code must be settled before
    // these calls.
    relle_ajus();
    Rellenao();
}

void TfrmCargosvar_rece::relle_ajus() { gvb::acc::fillConcepts(data(), ajustes, conceptIds_, elid, code()); }

void TfrmCargosvar_rece::Rellenao() {
    TfrmData& d = data();
    if (!gvb::acc::fillBalances(d, QStringLiteral("historico_pendiente_rec"), code(), compactDate(), pendiente, segundoMonto,
                                saldo))
        return;
    gvb::acc::fillDayList(d, *Tabla, xb,
                          QStringLiteral("select *,cualajuste(tipo_car,") + d.Q(d.BDBANCA) +
                              QStringLiteral(") as tipoca from cargos_varios_rec where cod_agencia=") + d.Q(code()) +
                              QStringLiteral(" and fecha=") + d.Q(compactDate()) + QStringLiteral(" order by id desc"));
}

void TfrmCargosvar_rece::xbrClick() {
    // Unlike the day list's picker, no extra value is passed.
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 8, 120, QString()});
    if (!a.chosen()) return;
    // The concepts, balances and charges shown are those of the sub-bank the next save posts to.
    relle_ajus();
    Rellenao();
}

void TfrmCargosvar_rece::cmdCerrarClick() {
    if (sema->text() == QStringLiteral("1")) gvb::acc::leaveOpenerAsItWas(openerFlag);
    Close();
}

void TfrmCargosvar_rece::cmdBuscarClick() {
    if (!gvb::acc::amountTaken(*xmoto)) return;
    // code() is empty after the clear in FormShow until a pick.
    if (code().isEmpty()) {
        ShowMessage(QStringLiteral("Seleccione el receptor del cargo"));
        xbr->setFocus();
        return;
    }
    TfrmData& d = data();
    // Same arguments as cargo_var, with the sub-bank's code first.
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("cargo_var_rec"),
               {code(), compactDate(), xmoto->amountText(), description->text(), gvb::identity::cheuser(d), gvb::identity::bank(d),
                elid->text()});
    if (!r) {
        // The entries stay for another try; after a lost answer the list tells whether it was recorded.
        gvb::showFailure(r);
        if (r.lostConnection()) Rellenao();
        return;
    }
    xmoto->clear();
    // From the sheet, one saved charge ends the dialog with an OK result.
    if (sema->text() == QStringLiteral("1")) {
        setModalResult(gvb::ui::mrOk);
        return;
    }
    Rellenao();
}
