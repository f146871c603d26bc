/*
 * Shows one level under the expense summary: either the sub-concepts of a concept in Tabla2, or
 * that concept's individual expenses in Tabla, chosen by the input's sele. setInput stores the
 * ExpenseLevelInput in in_ and mirrors it into labels. Each showing refills from in_, so setInput
 * must come before the form is shown. A level that sums to zero is turned into the expense list by
 * rewriting in_.sele and filling again. A double click on a sub-concept opens another
 * TfrmReporteGas2 one level deeper, so levels stack as separate forms. Printing and export work
 * from in_ and the grid, not from the labels.
 */
#include "expenses/ReporteGas2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "expenses/ExpenseKit.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmReporteGas2* frmReporteGas2 = nullptr;

using gvb::ui::ColumnKind;

TfrmReporteGas2::TfrmReporteGas2(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmReporteGas2"));
    setCaption(QStringLiteral(".:: Reporte de Gastos II ::."));
    resize(900, 560);
    xfecha = named(new QLabel(this), QStringLiteral("fecha"));
    xfecha2 = named(new QLabel(this), QStringLiteral("fecha2"));
    xxtado = named(new QLabel(this), QStringLiteral("xxtado"));
    nomgas = named(new QLabel(this), QStringLiteral("nomgas"));
    moneda = named(new QLabel(this), QStringLiteral("moneda"));
    xidp = named(new QLabel(this), QStringLiteral("xidp"));
    sele = named(new QLabel(this), QStringLiteral("sele"));
    // xidp and sele are hidden copies of in_; the code reads in_, and sele is only kept in step
    // with it.
    xidp->hide();
    sele->hide();
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Gasto :"), nomgas);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Desde:"), this));
    range->addWidget(xfecha);
    range->addWidget(new QLabel(QStringLiteral("Hasta:"), this));
    range->addWidget(xfecha2);
    range->addWidget(new QLabel(QStringLiteral("Estado:"), this));
    range->addWidget(xxtado);
    range->addWidget(new QLabel(QStringLiteral("Moneda:"), this));
    range->addWidget(moneda);
    range->addStretch(1);
    head->addRow(range);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Columns for the expense list; only one of the two grids is visible at a time.
    Tabla->SetColumns({
        {"id", "Id", ColumnKind::Integer, 60},
        {"descripcion", "Descripcion", ColumnKind::Text, 240},
        {"monto", "Monto", ColumnKind::Money, 100},
        {"tp", "Tipo", ColumnKind::Text, 50},
        {"nb", "Gasto", ColumnKind::Text, 150},
        {"df", "Df", ColumnKind::Text, 35},
        {"est", "Estado", ColumnKind::Text, 50},
        {"concilia", "Fecha", ColumnKind::Text, 80},
    });
    Tabla2 = named(new gvb::ui::Grid(this), QStringLiteral("Tabla2"));
    Tabla2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Columns for a level's sub-concepts, with keys matching those of the summary's grid.
    Tabla2->SetColumns({
        {"idg", "Id", ColumnKind::Integer, 60},
        {"des", "Gasto", ColumnKind::Text, 240},
        {"monto", "Monto", ColumnKind::Money, 100},
        {"cant", "Cantidad", ColumnKind::Integer, 70},
        {"tp", "Tipo", ColumnKind::Text, 50},
    });
    // Only sub-concept rows drill further; expense rows have no double-click action.
    on(Tabla2, &gvb::ui::Grid::CellDblClick, [this](int, int row) { Tabla2DblClick(row); });

    totalGastos = named(new QLabel(this), QStringLiteral("totalGastos"));
    totals.bind({totalGastos});
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total....:"), this));
    foot->addWidget(totalGastos);

    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(Tabla, 1);
    outer->addWidget(Tabla2, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());
}

TfrmReporteGas2::~TfrmReporteGas2() {
    if (frmReporteGas2 == this) frmReporteGas2 = nullptr;
}

// Only stores and displays the input; the fill happens when the form is shown.
void TfrmReporteGas2::setInput(const ExpenseLevelInput& input) {
    in_ = input;
    xfecha->setText(gvb::rep::shortDate(in_.filter.from));
    xfecha2->setText(gvb::rep::shortDate(in_.filter.to));
    xxtado->setText(in_.filter.state);
    moneda->setText(in_.filter.currency);
    xidp->setText(in_.idp);
    nomgas->setText(in_.nomgas);
    sele->setText(in_.sele);
}

// Every showing refills from in_, with the mode argument ignored.
void TfrmReporteGas2::FormShow() { Rellenar(gvb::rep::kList); }

// Both statements take in_.idp as the parent concept; the flag picks expenses over sub-concepts.
QString TfrmReporteGas2::statement(bool expenseList) {
    TfrmData& d = data();
    return expenseList ? gvb::expenses::branchExpensesStatement(d, in_.filter, in_.idp)
                       : gvb::expenses::levelStatement(d, in_.filter, in_.idp);
}

void TfrmReporteGas2::Rellenar(const QString&) {
    TfrmData& d = data();
    // Refused before clearing, so both grids keep what they held.
    if (gvb::expenses::dateRefused(d, in_.filter.from)) return;
    Tabla->ClearRows();
    Tabla2->ClearRows();
    totals.clear();
    // Any sele other than kNextLevel, including an empty one, gives the expense list.
    const bool expenseList = in_.sele != kNextLevel;
    Tabla->setVisible(expenseList);
    Tabla2->setVisible(!expenseList);
    gvb::ui::Grid& grid = expenseList ? *Tabla : *Tabla2;
    // An empty result says nothing (an empty level turns into the expense list below); a failed read
    // is shown as what it is.
    const gvb::Outcome r = gvb::selectLong(*this, d, d.Query1, statement(expenseList));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(grid, q, [&](int) { totals.add(0, q.FieldByName(QStringLiteral("monto")).AsDecimal()); });
    // A level whose rows sum to zero, such as no rows at all or rows of 100 and -100, switches to
    // the expense list and fills again; the second pass is a list, so this recursion happens at
    // most once.
    if (!expenseList && totals.sum(0).isZero()) {
        in_.sele = kExpenseList;
        sele->setText(in_.sele);
        Rellenar(gvb::rep::kList);
        return;
    }
    // The fallback returns before this line; its nested fill sets the total instead.
    totalGastos->setText(gvb::rep::money(totals.sum(0)));
}

void TfrmReporteGas2::Tabla2DblClick(int row) {
    // Rows outside Tabla2 open nothing.
    if (row < 0 || row >= Tabla2->RowCount()) return;
    ExpenseLevelInput next = in_;
    next.idp = Tabla2->text(QStringLiteral("idg"), row);
    next.nomgas = Tabla2->text(QStringLiteral("des"), row);
    // A row whose "tp" is "0" opens as another level; any other "tp" opens its expenses.
    next.sele = Tabla2->text(QStringLiteral("tp"), row) == u"0" ? kNextLevel : kExpenseList;
    // The new form gets a changed copy, so this form's in_ stays as it was.
    gvb::rep::openLevel<TfrmReporteGas2>(this, [&](TfrmReporteGas2& f) { f.setInput(next); });
}

void TfrmReporteGas2::cmdReporteClick() {
    TfrmData& d = data();
    // After an empty-level fallback in_.sele already names the list, so the printout matches the
    // grid shown.
    const bool expenseList = in_.sele != kNextLevel;
    const std::optional<QString> voy = gvb::expenses::serverTime(d);
    if (!voy) return;
    // Unlike the summary, the server's time is read before the query here, so no query runs when
    // the time is missing.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query1, statement(expenseList)), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query1->Close();
    gvb::report::Report r;
    // PrintTexts order: bank, conceptName, state, currency, time, from, to; the bank comes from
    // d.BDBANCA rather than a label.
    buildReport(r, expenseList,
                {d.BDBANCA, in_.nomgas, in_.filter.state, in_.filter.currency, *voy, gvb::rep::shortDate(in_.filter.from),
                 gvb::rep::shortDate(in_.filter.to)},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmReporteGas2::buildReport(gvb::report::Report& r, bool expenseList, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = QStringLiteral("Reporte de Gastos Detallado");
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(36);
    ph.label(0, 0, 120, QStringLiteral("Reporte de Gastos Detallado")).bold().size(12);
    ph.label(130, 0, 30, QStringLiteral("Hora de Emisión:"));
    ph.label(160, 0, 30, t.time);
    ph.label(0, 6, 20, QStringLiteral("Receptor :"));
    ph.label(20, 6, 30, t.bank).elide();
    ph.label(55, 6, 15, QStringLiteral("Gasto :"));
    ph.label(70, 6, 80, t.conceptName);
    ph.label(0, 12, 15, QStringLiteral("Desde:"));
    ph.label(15, 12, 25, t.from);
    ph.label(45, 12, 15, QStringLiteral("Hasta:"));
    ph.label(60, 12, 25, t.to);
    ph.label(95, 12, 15, QStringLiteral("Estado :"));
    ph.label(110, 12, 25, t.state);
    ph.label(140, 12, 15, QStringLiteral("Moneda:"));
    ph.label(155, 12, 20, t.currency);
    const double y = 28;
    ph.label(0, y, 14, QStringLiteral("ID")).bold();
    ph.label(14, y, 60, QStringLiteral("Descripcion")).bold();
    ph.label(74, y, 25, QStringLiteral("Monto")).bold().right();
    ph.label(101, y, 12, QStringLiteral("Tipo")).bold();
    // The same heading slot names the expense's concept in the list and the count in a level.
    ph.label(113, y, 35, expenseList ? QStringLiteral("Gasto") : QStringLiteral("Cantidad")).bold();
    ph.label(148, y, 10, QStringLiteral("DF")).bold();
    ph.label(158, y, 14, QStringLiteral("Estado")).bold();
    ph.label(172, y, 24, QStringLiteral("Fecha")).bold();
    auto& det = r.detail(5);
    if (expenseList) {
        det.field(0, 0, 14, QStringLiteral("id"));
        det.field(14, 0, 60, QStringLiteral("descripcion"));
        det.field(74, 0, 25, QStringLiteral("monto")).mask(money).right();
        det.field(101, 0, 12, QStringLiteral("tp"));
        // The concept name is cut to 17 characters and the "Fecha" text to its first 10.
        det.field(113, 0, 35, QStringLiteral("nb")).maxChars(17);
        det.field(148, 0, 10, QStringLiteral("df"));
        det.field(158, 0, 14, QStringLiteral("est"));
        det.field(172, 0, 24, QStringLiteral("concilia")).maxChars(10);
    } else {
        det.field(0, 0, 14, QStringLiteral("idg"));
        det.field(14, 0, 60, QStringLiteral("des"));
        det.field(74, 0, 25, QStringLiteral("monto")).mask(money).right();
        det.field(101, 0, 12, QStringLiteral("tp"));
        det.field(113, 0, 35, QStringLiteral("cant"));
    }
    // The total of the rows printed above it.
    auto& s = r.summary(10);
    s.label(40, 2, 30, QStringLiteral("Total General..:")).bold();
    // Sums "monto" over the printed rows, aligned with the detail's "Monto" field at x 74.
    s.sum(74, 2, 25, QStringLiteral("monto")).mask(money).right().bold();
}

void TfrmReporteGas2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte de Gastos Detallado ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:C")};
    // cleanCambio4 is set as the general cleaner here, not per column as in
    // TfrmReporteGas::BitBtn1Click.
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
