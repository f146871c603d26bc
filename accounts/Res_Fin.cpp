#include "accounts/Res_Fin.h"

#include "accounts/Res_Fin_Cv.h"
#include "accounts/Res_Fin_Pe.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/Style.h"
#include "reports/BalanceRows.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRes_Fin* frmRes_Fin = nullptr;

using gvb::ui::ColumnKind;

TfrmRes_Fin::TfrmRes_Fin(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRes_Fin"));
    setCaption(QStringLiteral(".:: Resumen Final Especifico ::."));
    resize(1000, 560);
    lachole = named(new QLabel(this), QStringLiteral("lachole"));
    lachole->hide();
    merata2 = named(new QLabel(this), QStringLiteral("merata2"));
    nombre = named(new QLabel(this), QStringLiteral("nombre"));
    for (QLabel* l : {merata2, nombre}) gvb::ui::emphasisReadable(l, Qt::red);
    xfecha = named(new QLabel(this), QStringLiteral("fecha"));
    xfecha2 = named(new QLabel(this), QStringLiteral("fecha2"));
    auto* head = new QHBoxLayout;
    head->addWidget(merata2);
    head->addWidget(nombre);
    head->addStretch(1);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    head->addWidget(xfecha);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    head->addWidget(xfecha2);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla->SetColumns(gvb::rep::balanceColumns({{"fecha", "Fecha", ColumnKind::Date, 80}}));
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    totales = new gvb::rep::BalanceTotals(this, false);

    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    gvb::rep::stackBalanceForm(this, head, Tabla, totales, buttons.layout());
}

TfrmRes_Fin::~TfrmRes_Fin() {
    if (frmRes_Fin == this) frmRes_Fin = nullptr;
}

void TfrmRes_Fin::setInput(const gvb::rep::FinalSummaryInput& input) {
    in_ = input;
    lachole->setText(input.dayTable);
    merata2->setText(input.code);
    nombre->setText(input.name);
    xfecha->setText(gvb::rep::shortDate(input.fecha));
    xfecha2->setText(gvb::rep::shortDate(input.fecha2));
}

bool TfrmRes_Fin::subBank() const { return in_.dayTable == gvb::rep::kSubBankDays; }

void TfrmRes_Fin::FormShow() { Rellenar(gvb::rep::kList); }

QString TfrmRes_Fin::statement(const TfrmData& d, const gvb::rep::FinalSummaryInput& in) {
    const bool subBank = in.dayTable == gvb::rep::kSubBankDays;
    return QStringLiteral(
               "SELECT fecha, sum(vb) as brutas,sum(vb-vn) as por,sum(premios) as premios,sum(pendiente) as "
               "pendiente,sum(pagos) as pagos,sum(util_dia) as util_dia,sum") +
           (subBank ? gvb::rep::kSubBankDayCharges : gvb::rep::kAgencyDayCharges) +
           QStringLiteral(" as ajustes,sum(saldo) as saldo,") + gvb::rep::markedOutOfRange(QStringLiteral("SPACE(0)")) +
           QStringLiteral(" AS fuera FROM ") + (subBank ? gvb::rep::kSubBankDays : gvb::rep::kAgencyDays) +
           QStringLiteral(" WHERE fecha>=") + d.Q(TfrmData::lafecha(gvb::rep::shortDate(in.fecha))) +
           QStringLiteral(" and fecha<=") + d.Q(TfrmData::lafecha(gvb::rep::shortDate(in.fecha2))) +
           QStringLiteral(" and cod_agencia=") + d.Q(in.code) + QStringLiteral(" GROUP by fecha");
}

void TfrmRes_Fin::Rellenar(const QString&) {
    TfrmData& d = data();
    Tabla->ClearRows();
    totales->clear();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement(d, in_)), gvb::rep::kNoExistenDatos);
    if (!q) return;
    // The code's name as its caller showed it, marked while the code is set aside.
    q->First();
    const QString mark = q->FieldByName(QStringLiteral("fuera")).AsString();
    nombre->setText(in_.name.endsWith(mark) ? in_.name : (in_.name + mark).trimmed());
    gvb::fillGrid(*Tabla, *q, [&](int row) { totales->add(*Tabla, row); });
    totales->show();
}

void TfrmRes_Fin::TablaCellDblClick(int col, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::acc::DayMovements* detail = nullptr;
    if (col == Tabla->ColumnOf(QStringLiteral("ajustes"))) detail = &gvb::ui::single<TfrmRes_Fin_Cv>();
    else if (col == Tabla->ColumnOf(QStringLiteral("pagos"))) detail = &gvb::ui::single<TfrmRes_Fin_Pe>();
    if (!detail) return;
    detail->setInput(subBank(), in_.code, Tabla->Cells(QStringLiteral("fecha"), row).AsDate());
    detail->ShowModal();
}

void TfrmRes_Fin::cmdReporteClick() {
    TfrmData& d = data();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement(d, in_)), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query->Close();
    const gvb::Outcome t = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("select curtime() as horo"));
    if (!t) {
        gvb::showFailure(t);
        return;
    }
    const QString horo = t.value(QStringLiteral("horo"));
    d.Query1->Close();
    gvb::report::Report r;
    buildReport(r,
                {d.BDBANCA, gvb::rep::shortDate(d.SDate()), in_.code + u' ' + nombre->text(), xfecha->text(),
                 xfecha2->text(), horo, d.cheuser2},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmRes_Fin::buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = QStringLiteral("Resumen Final Especifico");
    // Landscape: eight amount columns wide enough for ten millions and their totals.
    r.page = {Paper::Letter, Orientation::Landscape, 8, 10, 8, 10};
    auto& ph = r.pageHeader(34);
    gvb::rep::addBalancePrintHeader(ph, {QStringLiteral("Resumen Final Especifico"), t.bank, t.issued, t.time, t.receiver, t.from,
                                         t.to, t.user});
    const double y = 27, w = 28;
    const QStringList headings{"Pendiente", "Brutas", "Porcen.", "Premios", "Util.Dia", "Ajustes", "Pagos/Envi", "Saldo"};
    ph.label(0, y, 20, QStringLiteral("Fecha")).bold();
    for (int i = 0; i < headings.size(); ++i) ph.label(20 + i * w, y, w, headings[i]).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 20, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    for (std::size_t i = 0; i < gvb::rep::kBalanceAmounts.size(); ++i) {
        const QString& a = gvb::rep::kBalanceAmounts[i];
        auto& e = det.field(20 + double(i) * w, 0, w, a).mask(money).right();
        if (a == u"util_dia" || a == u"ajustes" || a == u"pagos") e.colorIf(gvb::rep::redBelowZero(a));
    }
    // The sums are the report's own: every print adds its rows from zero.
    auto& s = r.summary(18);
    s.label(0, 2, 20, QStringLiteral("Totales:")).bold();
    for (std::size_t i = 1; i + 1 < gvb::rep::kBalanceAmounts.size(); ++i) {
        const QString& a = gvb::rep::kBalanceAmounts[i];
        auto& e = s.sum(20 + double(i) * w, 2, w, a).mask(money).right().bold();
        if (a == u"brutas" || a == u"por" || a == u"premios") e.redNegative();
    }
    gvb::rep::addSignSplit(s, 7, 20 + 5 * w, 20 + 6 * w, w, money, false);
}

void TfrmRes_Fin::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Resumen Final Especifico ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
