#include "network/Mensa.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "network/Cargamensa.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmMensa* frmMensa = nullptr;

TfrmMensa::TfrmMensa(QWidget* parent) : MessageList(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmMensa"));
    setCaption(QStringLiteral(".:: Mensajeria ::."));

    filters()->insertWidget(2, new QLabel(QStringLiteral("Agencia:"), this));
    xba = named(new QPushButton(this), QStringLiteral("xba"));
    xba->setMinimumWidth(220);
    filters()->insertWidget(3, xba);
    cLoteria = named(new QLineEdit(this), QStringLiteral("cLoteria"));
    cLoteria->setVisible(false);

    setColumns({
        {QStringLiteral("cod_banca"), QStringLiteral("Banca"), ColumnKind::Text, 70},
        {QStringLiteral("cod_agencia"), QStringLiteral("Agencia"), ColumnKind::Text, 70},
        {QStringLiteral("fecha1"), QStringLiteral("Fecha Ini"), ColumnKind::Date, 85},
        {QStringLiteral("fecha2"), QStringLiteral("Fecha Fin"), ColumnKind::Date, 85},
        {QStringLiteral("mensaje"), QStringLiteral("Mensaje"), ColumnKind::Memo, 420},
        {QStringLiteral("tipo"), QStringLiteral("Tipo"), ColumnKind::Text, 40},
        {QStringLiteral("estatus"), QStringLiteral("Status"), ColumnKind::Text, 50},
    });
    BorrarAgencia1 = addPopup(QStringLiteral("Borrar Agencia"), QStringLiteral("BorrarAgencia1"),
                              [this] { BorrarAgenciaClick(); });
    BorrarReceptor1 = addPopup(QStringLiteral("Borrar Receptor"), QStringLiteral("BorrarReceptor1"),
                               [this] { BorrarReceptorClick(); });
    BorrarTodo1 = addPopup(QStringLiteral("Borrar Todo"), QStringLiteral("BorrarTodo1"), [this] { BorrarTodoClick(); });

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
}

TfrmMensa::~TfrmMensa() {
    if (frmMensa == this) frmMensa = nullptr;
}

void TfrmMensa::FormShow() {
    TfrmData& d = data();
    resetReceiver(d);
    cLoteria->setText(gvb::scope::kAllAgencies);
    xba->setText(cLoteria->text());
    CambioAge();
    Actualizar();
}

void TfrmMensa::CambioAge() {
    XSQL1 = gvb::scope::agenciesOfReceiver(data(), cLoteriar->text(), gvb::scope::kAllReceiversUpper);
}

QString TfrmMensa::statement(TfrmData& d) const {
    const bool allReceivers = cLoteriar->text() == gvb::scope::kAllReceiversUpper;
    const bool allAgencies = cLoteria->text() == gvb::scope::kAllAgencies;
    const QString receiver = TfrmData::mino(cLoteriar->text());
    const QString agency = TfrmData::mino(cLoteria->text());
    if (!allReceivers && !allAgencies)
        return QStringLiteral("SELECT * FROM mensajes where cod_banca=") + d.Q(receiver) +
               QStringLiteral(" and cod_agencia=") + d.Q(agency);
    // The messages of the sub-tree's agencies, and those posted under the sub-bank or a sub-bank below
    // it to all their agencies ("TT" is no agency of any sub-tree): a sub-bank console sees and
    // deletes what it posted.
    if (!allReceivers)
        return QStringLiteral("SELECT * FROM mensajes where EsMiAg(cod_agencia,") + d.Q(receiver) +
               QStringLiteral(")=") + d.Q("SI") + QStringLiteral(" or cod_banca=") + d.Q(receiver) +
               QStringLiteral(" or esmirec(cod_banca,") + d.Q(receiver) + QStringLiteral(")=") + d.Q("SI");
    if (!allAgencies) return QStringLiteral("SELECT * FROM mensajes where cod_agencia=") + d.Q(agency);
    return QStringLiteral("SELECT * FROM mensajes");
}

void TfrmMensa::xbrClick() {
    TfrmData& d = data();
    const QString before = cLoteriar->text();
    const QString todo = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : gvb::scope::kAllListed;
    gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 174, 90, todo});
    if (cLoteriar->text() != before) {
        cLoteria->setText(gvb::scope::kAllAgencies);
        xba->setText(cLoteria->text());
        CambioAge();
    }
    Actualizar();
}

void TfrmMensa::xbaClick() {
    gvb::pickAgency(xba, cLoteria, {XSQL1, this, 526, 90, gvb::scope::kAllLotteriesListed});
    Actualizar();
}

void TfrmMensa::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmCargamensa>();
    e.elreso->setText(cLoteriar->text());
    e.ShowModal();
    Actualizar();
}

void TfrmMensa::BorrarAgenciaClick() {
    const int r = selectedRow();
    if (r < 0) return;
    const QString receiver = Tabla->text(QStringLiteral("cod_banca"), r);
    const QString agency = Tabla->text(QStringLiteral("cod_agencia"), r);
    remove(Reach::Own, QStringLiteral("Borrará Mensajes de la Agencia Seleccionada, ¿Esta Seguro de Esto?"),
           QStringLiteral("Borramen"), {receiver, agency},
           QStringLiteral("Borro Mensaje para el Receptor: ") + cLoteriar->text() + QStringLiteral("  Agencia : ") + agency);
}

void TfrmMensa::BorrarReceptorClick() {
    const int r = selectedRow();
    if (r < 0) return;
    const QString receiver = Tabla->text(QStringLiteral("cod_banca"), r);
    // A row posted for every sub-bank would send ("TT", "TT"): every message of the bank.
    remove(receiver == gvb::msgs::kAllCode ? Reach::EverySubBank : Reach::Own,
           QStringLiteral("Borrará Todos los mensajes del Receptor Seleccionado , ¿Esta Seguro de Esto?"),
           QStringLiteral("Borramen"), {receiver, gvb::msgs::kAllCode},
           QStringLiteral("Borro Mensaje para EL Receptor: ") + cLoteriar->text() + QStringLiteral("  Agencia : ") +
               gvb::msgs::kAllCode);
}

void TfrmMensa::BorrarTodoClick() {
    remove(Reach::EverySubBank, QStringLiteral("Borrará Todos los mensajes de Todos los Receptores , ¿Esta Seguro de Esto?"),
           QStringLiteral("Borramen"), {gvb::msgs::kAllCode, gvb::msgs::kAllCode},
           QStringLiteral("Borro Mensaje para Todos Los Receptores"));
}
