/*
 * Lists the agency charges entered under one bank code on one day, on the ChargeDayList frame.
 * FormShow starts on the console's own bank code and the business date, and Rellenar fills the
 * grid. The xbr picker changes the bank code. cmdInsertarClick hands the bank code and the date to
 * the single charge-entry dialog in day-list mode. The pop-up delete and the Excel export work on
 * the grid's rows.
 */
#include "accounts/Cargosvar0.h"

#include "accounts/Cargosvar.h"
#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCargosvar0* frmCargosvar0 = nullptr;

TfrmCargosvar0::TfrmCargosvar0(QWidget* parent)
    : ChargeDayList(parent, {QStringLiteral("frmCargosvar0"), QStringLiteral("Cargos Varios (Agencias)"), true}) {
    using gvb::ui::named;
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    // The label and button go in at positions 2 and 3 of the top row built by ChargeDayList.
    topRow()->insertWidget(2, new QLabel(QStringLiteral("Banca:"), this));
    topRow()->insertWidget(3, xbr, 1);
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmCargosvar0::~TfrmCargosvar0() {
    if (frmCargosvar0 == this) frmCargosvar0 = nullptr;
}

void TfrmCargosvar0::FormShow() {
    TfrmData& d = data();
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    // The trailing space lets codeOf read this text the same way it reads a picked one.
    cLoteriar->setText(d.BDBANCA + QLatin1Char(' '));
    xbr->setText(cLoteriar->text());
    startOnBusinessDate();
    Rellenar(gvb::rep::kList);
}

void TfrmCargosvar0::Rellenar(const QString&) {
    TfrmData& d = data();
    // The inherited fec1 keeps the ISO date of the list being shown.
    fec1 = fecha->Date().toString(Qt::ISODate);
    // First statement: the newest charge entered under the console's bank, on any date. Second:
    // the chosen day's charges under the picked bank code. The mode argument is not used.
    fillDay(QStringLiteral("SELECT cod_agencia,cualnombre(cod_agencia) as nombre_age,monto,desc_pago,id,banca,usuario,fecha,"
                           "fecha_car from cargos_varios where banca=") +
                d.Q(d.BDBANCA) + QStringLiteral(" order by id desc limit 0,1"),
            QStringLiteral("SELECT cod_agencia,cualnombre(cod_agencia) as nombre_age,monto,desc_pago,id,banca,usuario,fecha_car "
                           "from cargos_varios where fecha=") +
                d.Q(fec1) + QStringLiteral(" and Banca=") + d.Q(gvb::acc::codeOf(cLoteriar->text())));
}

void TfrmCargosvar0::xbrClick() {
    TfrmData& d = data();
    // A sub-bank console passes its own code to the picker as the extra value; the head office
    // passes an empty string.
    const QString todo = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString();
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 430, 80, todo});
    if (a.chosen()) Limpiar();
}

void TfrmCargosvar0::cmdInsertarClick() {
    // single yields the one shared entry dialog. Everything it reads in its FormShow is set here
    // before openEntry.
    auto& e = gvb::ui::single<TfrmCargosvar>();
    e.sema->setText(QStringLiteral("0"));
    e.cLoteriar->setText(cLoteriar->text());
    e.receptorTexto->setText(cLoteriar->text());
    // The entry holds its date as dd/MM/yyyy text.
    e.dia->setText(fecha->Date().toString(QStringLiteral("dd/MM/yyyy")));
    // Clears the balances from an earlier opening; the entry's Rellenao fills them again on show.
    for (QLabel* l : {e.pendiente, e.segundoMonto, e.saldo}) l->clear();
    // The entry in day-list mode never answers the handshake: the list refills and finds its row again.
    openEntry(e);
    Tabla->setFocus();
}

void TfrmCargosvar0::MenuItem1Click() {
    // The list is refilled only when deleteCharge reports that the charge was deleted.
    if (gvb::acc::deleteCharge(data(), *Tabla, QStringLiteral("borracarvar"), QStringLiteral("Borro Cargo Agencia  ")))
        Rellenar(gvb::rep::kList);
}

void TfrmCargosvar0::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Cargos Varios Agencias ");
    o.businessDate = data().SDate();
    // From row 2 on, columns A and B (agency code and name) are exported as text.
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
