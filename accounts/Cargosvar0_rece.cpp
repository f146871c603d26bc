/*
 * Lists the sub-bank charges of one day on the ChargeDayList frame, without a bank-code choice.
 * FormShow starts on the business date. Rellenar fills the console's newest charge and the day's
 * rows through statement(). Insertar opens the sub-bank charge entry in day-list mode. The pop-up
 * deletes a charge through the server call borracarvar_rec.
 */
#include "accounts/Cargosvar0_rece.h"

#include "accounts/Cargosvar_rece.h"
#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QLabel>
#include <QLineEdit>

TfrmCargosvar0_rece* frmCargosvar0_rece = nullptr;

TfrmCargosvar0_rece::TfrmCargosvar0_rece(QWidget* parent)
    : ChargeDayList(parent, {QStringLiteral("frmCargosvar0_rece"), QStringLiteral("Cargos Varios (Receptores)"), false}) {}

TfrmCargosvar0_rece::~TfrmCargosvar0_rece() {
    if (frmCargosvar0_rece == this) frmCargosvar0_rece = nullptr;
}

void TfrmCargosvar0_rece::FormShow() {
    startOnBusinessDate();
    Rellenar(gvb::rep::kList);
}

// At the head office only the date filter applies. A sub-bank console with code X also needs
// cod_agencia to be X, or esmirec(cod_agencia, X) to give SI. Ordering by cod_agencia keeps each
// sub-bank's rows together.
QString TfrmCargosvar0_rece::statement() const {
    const TfrmData& d = data();
    QString s = QStringLiteral("SELECT cod_agencia,cualnombre_rec(cod_agencia) as nombre_age,monto,desc_pago,id,banca,usuario,"
                               "fecha_car from cargos_varios_rec where fecha=") +
                d.Q(fecha->Date().toString(Qt::ISODate));
    // A sub-bank console sees the charges of its own code and of the sub-banks below it.
    if (gvb::scope::isSubBankConsole(d))
        s += QStringLiteral(" and (cod_agencia=") + d.Q(d.BDBANCA) + QStringLiteral(" or esmirec(cod_agencia,") + d.Q(d.BDBANCA) +
             QStringLiteral(")=") + d.Q(QStringLiteral("SI")) + QStringLiteral(")");
    return s + QStringLiteral(" order by cod_agencia,id");
}

void TfrmCargosvar0_rece::Rellenar(const QString&) {
    TfrmData& d = data();
    fec1 = fecha->Date().toString(Qt::ISODate);
    // The newest charge entered under the console's bank, on any date.
    fillDay(QStringLiteral("SELECT cod_agencia,cualnombre_rec(cod_agencia) as nombre_age,monto,desc_pago,id,banca,usuario,"
                           "fecha,fecha_car from cargos_varios_rec where banca=") +
                d.Q(d.BDBANCA) + QStringLiteral(" order by id desc limit 0,1"),
            statement());
}

void TfrmCargosvar0_rece::cmdInsertarClick() {
    auto& e = gvb::ui::single<TfrmCargosvar_rece>();
    // Unlike the agency list, no receiver is passed: in mode "0" the entry clears cLoteriar and
    // waits for a pick.
    e.sema->setText(QStringLiteral("0"));
    e.dia->setText(fecha->Date().toString(QStringLiteral("dd/MM/yyyy")));
    for (QLabel* l : {e.pendiente, e.segundoMonto, e.saldo}) l->clear();
    // The entry in day-list mode never answers the handshake: the list refills and finds its row again.
    openEntry(e);
    Tabla->setFocus();
}

void TfrmCargosvar0_rece::MenuItem1Click() {
    // The list is refilled only when the delete succeeded.
    if (gvb::acc::deleteCharge(data(), *Tabla, QStringLiteral("borracarvar_rec"), QStringLiteral("Borro Cargo Receptor  ")))
        Rellenar(gvb::rep::kList);
}
