#include "expenses/PeriodList.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "expenses/ExpenseKit.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gvb::expenses {

using gvb::ui::ColumnKind;

PeriodList::PeriodList(QWidget* parent, Spec spec) : ReportForm(parent), spec_(std::move(spec)) {
    using gvb::ui::named;
    makeDates();
    xmoneda = named(new QComboBox(this), QStringLiteral("xmoneda"));
    xmoneda->addItems(kCurrencies);
    xmoneda->setCurrentIndex(0);
    box = new QGroupBox(spec_.boxTitle, this);
    filters = new QHBoxLayout(box);
    filters->addWidget(new QLabel(QStringLiteral("Desde:"), box));
    filters->addWidget(fecha);
    filters->addWidget(new QLabel(QStringLiteral("Hasta:"), box));
    filters->addWidget(fecha2);
    filters->addWidget(new QLabel(QStringLiteral("Moneda:"), box));
    filters->addWidget(xmoneda);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    std::vector<gvb::ui::GridColumn> columns{
        {"id", "Id", ColumnKind::Integer, 60},
        {"fecha", "Fecha", ColumnKind::Date, 80},
        {"descripcion", "Descipcion", ColumnKind::Text, 240},
        {"monto", "Monto", ColumnKind::Money, 100},
        {"tip_gas", "Tipo", ColumnKind::Text, 50},
        {"des", "Gasto", ColumnKind::Text, 150},
        {"est", "Estado", ColumnKind::Text, 50},
        {"Divisa", "Moneda", ColumnKind::Text, 55},
        {"df", "Df", ColumnKind::Text, 35},
        {"aa", "aa", ColumnKind::Integer, 0, {}, false},
    };
    columns.insert(columns.end(), spec_.extraColumns.begin(), spec_.extraColumns.end());
    Tabla->SetColumns(columns);

    tgastos = named(new QLabel(this), QStringLiteral("tgastos"));
    totalGastos = named(new QLabel(this), QStringLiteral("totalGastos"));
    totals.bind({totalGastos});
    // A change of the currency empties the rows; the totals of a whole list stay until the list is read
    // again (a partial one goes with its rows: see clearList).
    on(xmoneda, &QComboBox::currentIndexChanged, [this] { clearList(); });
}

void PeriodList::layOut(gvb::ui::ButtonRow& buttons) {
    filters->addStretch(1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Total Gastos:"), this));
    foot->addWidget(tgastos);
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total....:"), this));
    foot->addWidget(totalGastos);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(box);
    outer->addWidget(Tabla, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());
}

void PeriodList::FormShow() {
    const QSignalBlocker a(fecha), b(fecha2);
    datesToday();
}

PeriodList::Filter PeriodList::filter() {
    return {data().BDBANCA, fecha->Date(), fecha2->Date(), xmoneda->currentText(), state()};
}

QString PeriodList::statement(const TfrmData& d, const Filter& f) {
    const QString moneda = d.Q("moneda");
    return QStringLiteral("SELECT id,fecha,descripcion,monto,tip_gas,CualGasto(tip_gas) des,est,IFNULL(exjs(gasto_data,") +
           moneda + QStringLiteral("),") + d.Q("") +
           QStringLiteral(")Divisa,DATEDIFF(fechah,fecha) df FROM gastosgene WHERE fecha BETWEEN ") +
           d.Q(TfrmData::lafecha(gvb::rep::shortDate(f.from))) + QStringLiteral(" AND ") +
           d.Q(TfrmData::lafecha(gvb::rep::shortDate(f.to))) + QStringLiteral(" AND codigo_ban=") + d.Q(f.bank) +
           QStringLiteral(" AND exjs(gasto_data,") + moneda + QStringLiteral(")=") + d.Q(f.currency) +
           (f.state.isEmpty() ? QString() : QStringLiteral(" and est=") + d.Q(f.state));
}

void PeriodList::Rellenar(const QString&) {
    TfrmData& d = data();
    totals.clear();
    tgastos->clear();
    if (dateRefused(d, fecha->Date())) return;
    clearList();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query1, statement(d, filter())), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    // A year holds thousands of expenses: the grid fills a slice at a time, the window answering.
    fill_ = gvb::fillGridInSlices(
        *Tabla, *q,
        [this](gvb::Query& row, int r) {
            totals.add(0, row.FieldByName(QStringLiteral("monto")).AsDecimal());
            fillExtra(row, r);
        },
        [this] { tgastos->setText(QString::number(Tabla->RowCount())); });
}

bool PeriodList::filling() const { return fill_ && fill_->running(); }

void PeriodList::clearList() {
    if (filling()) {
        // The totals of a fill stopped halfway count only the rows it had put in: they go with them.
        totals.clear();
        tgastos->clear();
    }
    if (fill_) fill_->cancel();
    fill_.reset();
    Tabla->ClearRows();
}

void PeriodList::printList() {
    TfrmData& d = data();
    const std::optional<QString> voy = serverTime(d);
    if (!voy) return;
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query1, statement(d, filter())), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query1->Close();
    gvb::report::Report r;
    buildReport(r, spec_,
                {d.NombreBanca, *voy, gvb::rep::shortDate(fecha->Date()), gvb::rep::shortDate(fecha2->Date()),
                 xmoneda->currentText()},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void PeriodList::buildReport(gvb::report::Report& r, const Spec& spec, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = spec.printTitle;
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(30);
    ph.label(0, 0, 120, spec.printTitle).bold().size(12);
    if (spec.printsBankName) ph.label(0, 6, 120, t.bankName).bold();
    ph.label(130, 0, 30, QStringLiteral("Hora de Emisión:"));
    ph.label(160, 0, 30, t.time);
    ph.label(0, 12, 15, QStringLiteral("Desde:"));
    ph.label(15, 12, 25, t.from);
    ph.label(45, 12, 15, QStringLiteral("Hasta:"));
    ph.label(60, 12, 25, t.to);
    ph.label(95, 12, 20, QStringLiteral("MONEDA:"));
    ph.label(115, 12, 20, t.currency);
    const double y = 22;
    ph.label(0, y, 14, QStringLiteral("ID")).bold();
    ph.label(14, y, 20, QStringLiteral("Fecha")).bold();
    ph.label(34, y, 60, QStringLiteral("Descripcion")).bold();
    ph.label(94, y, 25, QStringLiteral("Monto")).bold().right();
    ph.label(121, y, 12, QStringLiteral("Tipo")).bold();
    ph.label(133, y, 40, QStringLiteral("Gasto")).bold();
    ph.label(173, y, 12, QStringLiteral("Estado")).bold();
    ph.label(186, y, 10, QStringLiteral("DF")).bold();
    auto& det = r.detail(5);
    det.field(0, 0, 14, QStringLiteral("id"));
    det.field(14, 0, 20, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    det.field(34, 0, 60, QStringLiteral("descripcion"));
    det.field(94, 0, 25, QStringLiteral("monto")).mask(money).right();
    det.field(121, 0, 12, QStringLiteral("tip_gas"));
    auto& conceptField = det.field(133, 0, 40, QStringLiteral("des"));
    if (spec.conceptChars > 0) conceptField.maxChars(spec.conceptChars);
    det.field(173, 0, 12, QStringLiteral("est"));
    det.field(186, 0, 10, QStringLiteral("df"));
    // The summary counts and adds the rows printed above it.
    auto& s = r.summary(12);
    s.label(60, 2, 30, QStringLiteral("Total General..:")).bold();
    s.sum(94, 2, 25, QStringLiteral("monto")).mask(money).right().bold();
    s.label(60, 7, 30, QStringLiteral("Total Gastos:")).bold();
    s.count(94, 7, 25).right().bold();
}

void PeriodList::exportList() {
    if (fill_) fill_->finish();   // every row of the list, not the slices in so far
    gvb::xl::ExportOptions o;
    o.title = spec_.exportTitle;
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:C")};
    o.clean = gvb::xl::cleanCambio4;
    o.columnClean.insert(Tabla->ColumnOf(QStringLiteral("monto")), gvb::xl::cleanCambioComa);
    gvb::xl::ExportToExcel(*Tabla, o);
}

}  // namespace gvb::expenses
