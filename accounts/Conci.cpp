#include "accounts/Conci.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::acc::conci::FamilySpec;
using gvb::acc::conci::Grouping;
using gvb::acc::conci::TypeLevelSpec;
using gvb::ui::ColumnKind;
using gvb::ui::named;

namespace {

// ---- the drills --------------------------------------------------------------------------------------

const TypeLevelSpec kChargesOfAgencies{QStringLiteral("frmConci_age"),
                                       QStringLiteral(".:: Conciliacion x Tipo  (Cargos Varios-Agencia) ::."),
                                       Grouping::Concept, QStringLiteral("cargos_varios"), true, true,
                                       QStringLiteral("TfrmConci_age2")};
const FamilySpec kChargesOfAgenciesByCode{
    QStringLiteral("cargos_varios"), QStringLiteral("tipo_car"), QStringLiteral("cualnombre"), false, QString(),
    QStringLiteral("frmConci_age2"), QStringLiteral(".:: Conciliacion Detallada de Agencia (Cargo Varios) ::."),
    QStringLiteral("Conciliacion  (Cargos Varios-Agencia)"), true, QStringLiteral("TfrmConci_ageXXI"),
    QStringLiteral("frmConci_ageXXI"), QStringLiteral(".:: Conciliacion x Agencia(Cargos Varios) ::."),
    QStringLiteral("Conciliacion x Agencia (Cargos Varios)")};

const TypeLevelSpec kPaymentsOfAgencies{QStringLiteral("frmConci_age3"), QStringLiteral(".:: Concilia (Pagos Envios-Agencia) ::."),
                                        Grouping::PaymentType, QStringLiteral("pagos_envios"), true, true,
                                        QStringLiteral("TfrmConci_age4")};
const FamilySpec kPaymentsOfAgenciesByCode{
    QStringLiteral("pagos_envios"), QStringLiteral("tipo"), QStringLiteral("cualnombre"), true, QStringLiteral("Tipo pago:"),
    QStringLiteral("frmConci_age4"), QStringLiteral(".:: Conciliacion Detallada de Agencia (Pagos Envios) ::."),
    QStringLiteral("Conciliacion  (Pagos Envios-Agencia)"), false, QStringLiteral("TfrmConci_ageXXII"),
    QStringLiteral("frmConci_ageXXII"), QStringLiteral(".:: Conciliacion x Agencia(Pagos Envios) ::."),
    QStringLiteral("Conciliacion x Agencia (Pagos Envios)")};

const TypeLevelSpec kChargesOfSubBanks{QStringLiteral("frmConci_rece"),
                                       QStringLiteral(".:: Conciliacion x Tipo  (Cargos Varios-Receptor) ::."),
                                       Grouping::Concept, QStringLiteral("cargos_varios_rec"), true, true,
                                       QStringLiteral("TfrmConci_rece2")};
const FamilySpec kChargesOfSubBanksByCode{
    QStringLiteral("cargos_varios_rec"), QStringLiteral("tipo_car"), QStringLiteral("cualnombre_rec"), false, QString(),
    QStringLiteral("frmConci_rece2"), QStringLiteral(".:: Conciliacion Detallada de Receptor (Cargo Varios) ::."),
    QStringLiteral("Conciliacion  (Cargos Varios-Receptor)"), true, QStringLiteral("TfrmConci_receXXI"),
    QStringLiteral("frmConci_receXXI"), QStringLiteral(".:: Conciliacion x Receptor(Cargos Varios) ::."),
    QStringLiteral("Conciliacion x Agencia (Cargos Varios)")};

// A sub-bank is always chosen: the head office has no "all" item, and another choice keeps the grid.
const TypeLevelSpec kAccountsOfSubBanks{QStringLiteral("frmConci_rece3"), QStringLiteral(".:: Concilia (Pagos Envios-Rece) ::."),
                                        Grouping::Account, QStringLiteral("pagos_envios_rec"), false, false,
                                        QStringLiteral("TfrmConci_rece4")};

}  // namespace

TfrmConci_age* frmConci_age = nullptr;
TfrmConci_age2* frmConci_age2 = nullptr;
TfrmConci_ageXXI* frmConci_ageXXI = nullptr;
TfrmConci_age3* frmConci_age3 = nullptr;
TfrmConci_age4* frmConci_age4 = nullptr;
TfrmConci_ageXXII* frmConci_ageXXII = nullptr;
TfrmConci_rece* frmConci_rece = nullptr;
TfrmConci_rece2* frmConci_rece2 = nullptr;
TfrmConci_receXXI* frmConci_receXXI = nullptr;
TfrmConci_rece3* frmConci_rece3 = nullptr;
TfrmConci_rece4* frmConci_rece4 = nullptr;

TfrmConci_age::TfrmConci_age(QWidget* parent) : ByType(kChargesOfAgencies, parent) {}
TfrmConci_age::~TfrmConci_age() {
    if (frmConci_age == this) frmConci_age = nullptr;
}

TfrmConci_age2::TfrmConci_age2(QWidget* parent) : ByCode(kChargesOfAgenciesByCode, parent) {}
TfrmConci_age2::~TfrmConci_age2() {
    if (frmConci_age2 == this) frmConci_age2 = nullptr;
}

TfrmConci_ageXXI::TfrmConci_ageXXI(QWidget* parent) : Movements(kChargesOfAgenciesByCode, parent) {}
TfrmConci_ageXXI::~TfrmConci_ageXXI() {
    if (frmConci_ageXXI == this) frmConci_ageXXI = nullptr;
}

TfrmConci_age3::TfrmConci_age3(QWidget* parent) : ByType(kPaymentsOfAgencies, parent) {}
TfrmConci_age3::~TfrmConci_age3() {
    if (frmConci_age3 == this) frmConci_age3 = nullptr;
}

TfrmConci_age4::TfrmConci_age4(QWidget* parent) : ByCode(kPaymentsOfAgenciesByCode, parent) {}
TfrmConci_age4::~TfrmConci_age4() {
    if (frmConci_age4 == this) frmConci_age4 = nullptr;
}

TfrmConci_ageXXII::TfrmConci_ageXXII(QWidget* parent) : Movements(kPaymentsOfAgenciesByCode, parent) {}
TfrmConci_ageXXII::~TfrmConci_ageXXII() {
    if (frmConci_ageXXII == this) frmConci_ageXXII = nullptr;
}

TfrmConci_rece::TfrmConci_rece(QWidget* parent) : ByType(kChargesOfSubBanks, parent) {}
TfrmConci_rece::~TfrmConci_rece() {
    if (frmConci_rece == this) frmConci_rece = nullptr;
}

TfrmConci_rece2::TfrmConci_rece2(QWidget* parent) : ByCode(kChargesOfSubBanksByCode, parent) {}
TfrmConci_rece2::~TfrmConci_rece2() {
    if (frmConci_rece2 == this) frmConci_rece2 = nullptr;
}

TfrmConci_receXXI::TfrmConci_receXXI(QWidget* parent) : Movements(kChargesOfSubBanksByCode, parent) {}
TfrmConci_receXXI::~TfrmConci_receXXI() {
    if (frmConci_receXXI == this) frmConci_receXXI = nullptr;
}

TfrmConci_rece3::TfrmConci_rece3(QWidget* parent) : ByType(kAccountsOfSubBanks, parent) {}
TfrmConci_rece3::~TfrmConci_rece3() {
    if (frmConci_rece3 == this) frmConci_rece3 = nullptr;
}

// ---- the movements of one account ----------------------------------------------------------------

TfrmConci_rece4::TfrmConci_rece4(QWidget* parent) : DrillLevel(parent) {
    setObjectName(QStringLiteral("frmConci_rece4"));
    setCaption(QStringLiteral(".:: Detalle Conciliacion Rece ::."));
    receptor = named(new QLabel(this), QStringLiteral("receptor"));
    desde = named(new QLabel(this), QStringLiteral("desde"));
    hasta = named(new QLabel(this), QStringLiteral("hasta"));
    xcuenta = named(new QLabel(this), QStringLiteral("xcuenta"));
    xcuenta->hide();
    cuentaNombre = named(new QLabel(this), QStringLiteral("cuentaNombre"));

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Date, 80},
                       {QStringLiteral("cod_agencia"), QStringLiteral("Agencia"), ColumnKind::Text, 80},
                       {QStringLiteral("banca"), QStringLiteral("Banca"), ColumnKind::Text, 70},
                       {QStringLiteral("monto"), QStringLiteral("Monto"), ColumnKind::Money, 110, QStringLiteral("#,##0.00")},
                       {QStringLiteral("desc_pago"), QStringLiteral("Tipo Pago"), ColumnKind::Text, 200},
                       {QStringLiteral("fecha_car"), QStringLiteral("Fecha Cargo"), ColumnKind::Date, 140}});
    xb = makeTotal(QStringLiteral("xb"));
    totals.bind({xb});
    QVBoxLayout* outer = layOutLevel(QStringLiteral("Receptor :"), receptor, desde, hasta, cuentaNombre, xb);

    gvb::ui::ButtonRow buttons(this);
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());
}

TfrmConci_rece4::~TfrmConci_rece4() {
    if (frmConci_rece4 == this) frmConci_rece4 = nullptr;
}

void TfrmConci_rece4::FormShow() {
    receptor->setText(input_.receiver);
    desde->setText(gvb::rep::shortDate(input_.from));
    hasta->setText(gvb::rep::shortDate(input_.to));
    xcuenta->setText(input_.kind);
    cuentaNombre->setText(input_.name);
    Rellenar(gvb::rep::kList);
}

QString TfrmConci_rece4::statement(const TfrmData& d, const gvb::acc::conci::DrillInput& in) {
    return QStringLiteral("SELECT * FROM pagos_envios_rec WHERE fecha BETWEEN ") + d.Q(in.from) + QStringLiteral(" AND ") +
           d.Q(in.to) + QStringLiteral(" AND banca=") + d.Q(TfrmData::mino(in.receiver)) +
           QStringLiteral(" AND b_niv_rec(cod_agencia)=1 AND cuenta=") + d.Q(in.kind);
}

void TfrmConci_rece4::Rellenar(const QString& mode) {
    TfrmData& d = data();
    Limpiar();
    if (!datesAllowed(input_.from)) return;
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement(d, input_)), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = mode == gvb::rep::kPrint ? gvb::report::DataSet::fromResult(q->resultSet()) : gvb::report::DataSet();
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("cod_agencia"), row) = q->FieldByName(QStringLiteral("cod_agencia")).AsString().toUpper();
        totals.add(0, q->FieldByName(QStringLiteral("monto")).AsDecimal());
    });
    if (mode != gvb::rep::kPrint) return;

    // The header on every page; the first two columns are the movement's date and the sub-bank.
    auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Concilia Pagos-Envios Receptor"));
    h.from = input_.from;
    h.to = input_.to;
    h.filters = {{QStringLiteral("Receptor:"), receptor->text()}, {QStringLiteral("Moneda:"), cuentaNombre->text()}};
    gvb::report::Report r;
    gvb::acc::conci::buildLevelReport(r, h, printColumns(), d.formato, xb->text());
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

std::vector<gvb::acc::conci::PrintColumn> TfrmConci_rece4::printColumns() {
    return {{QStringLiteral("Fecha"), QStringLiteral("fecha"), 0, 22, false, QStringLiteral("dd/MM/yyyy")},
            {QStringLiteral("Receptor"), QStringLiteral("cod_agencia"), 22, 22},
            {QStringLiteral("Banca"), QStringLiteral("banca"), 44, 18},
            {QStringLiteral("Monto"), QStringLiteral("monto"), 62, 30, true},
            {QStringLiteral("Tipo de Pago"), QStringLiteral("desc_pago"), 96, 60},
            {QStringLiteral("Fecha Cargo"), QStringLiteral("fecha_car"), 156, 34, false,
             QStringLiteral("dd/MM/yyyy hh:mm:ss")}};
}

void TfrmConci_rece4::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Conci Pagos Envios Rece ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
