/*
 * Sums the bank's expenses by top-level concept for the dates, state and currency in the controls,
 * or in the locked controls when a caller fixes the currency. Rellenar fills the grid, adds each
 * row's amount into totals, and then writes each row's share into "pct" and into the pie of the
 * shared TfrmGraficoGasto, which F7 shows. A double click or the popup entry builds an
 * ExpenseLevelInput from the current filter and opens a TfrmReporteGas2. Printing reruns the same
 * query rather than reading the grid; export writes the grid as it stands.
 */
#include "expenses/ReporteGas.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "expenses/ExpenseKit.h"
#include "expenses/GraficoGasto.h"
#include "expenses/ReporteGas2.h"
#include "platform/Chart.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/Figures.h"
#include "reports/ReportSql.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TfrmReporteGas* frmReporteGas = nullptr;

using gvb::ui::ColumnKind;

TfrmReporteGas::TfrmReporteGas(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmReporteGas"));
    setCaption(QStringLiteral(".:: Reporte de Gastos ::."));
    resize(820, 560);
    makeDates();
    xestado = named(new QComboBox(this), QStringLiteral("xestado"));
    // The all-states entry goes first, so index 0, chosen just below, selects it.
    xestado->addItem(gvb::expenses::kAllStates);
    xestado->addItems(gvb::expenses::kStates);
    xestado->setCurrentIndex(0);
    xmoneda = named(new QComboBox(this), QStringLiteral("xmoneda"));
    xmoneda->addItems(gvb::expenses::kCurrencies);
    xmoneda->setCurrentIndex(0);
    monedaFija = named(new QLabel(this), QStringLiteral("monedaFija"));
    baca = named(new QLabel(this), QStringLiteral("baca"));
    // Both labels only hold values: baca is set at every showing and read by filter(), and
    // monedaFija is set by a caller.
    monedaFija->hide();
    baca->hide();
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Desde:"), this));
    filters->addWidget(fecha);
    filters->addWidget(new QLabel(QStringLiteral("Hasta:"), this));
    filters->addWidget(fecha2);
    filters->addWidget(new QLabel(QStringLiteral("Estado:"), this));
    filters->addWidget(xestado);
    filters->addWidget(new QLabel(QStringLiteral("Moneda:"), this));
    filters->addWidget(xmoneda);
    filters->addStretch(1);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rellenar, openDrill and BitBtn1Click look cells up by these keys; "pct" is written by
    // Rellenar only after the grand total is known.
    Tabla->SetColumns({
        {"idg", "IDG", ColumnKind::Integer, 60},
        {"des", "Concepto", ColumnKind::Text, 260},
        {"monto", "Monto", ColumnKind::Money, 110},
        {"cant", "Cantidad", ColumnKind::Integer, 70},
        {"tp", "Tipo", ColumnKind::Text, 50},
        {"pct", " %", ColumnKind::Text, 50},
    });
    // The column is ignored; only the row goes to TablaDblClick.
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaDblClick(row); });
    gvb::ui::PopupMenu popup(this, Tabla);
    // The popup entry works on the selected row, which may be none.
    ReportexFecha1 = popup.add(QStringLiteral("Todos Los Gastos"), QStringLiteral("ReportexFecha1"), [this] { ReportexFecha1Click(); });

    totalGastos = named(new QLabel(this), QStringLiteral("totalGastos"));
    // totals.add and totals.clear drive this label; showChart takes an empty label to mean there
    // is nothing to chart.
    totals.bind({totalGastos});
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("F7 : Grafico"), this));
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total....:"), this));
    foot->addWidget(totalGastos);

    gvb::ui::ButtonRow buttons(this);
    // The mode passed here is ignored by this class's Rellenar.
    cmdAgregar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdAgregar"), [this] { Rellenar(gvb::rep::kList); });
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(filters);
    outer->addWidget(Tabla, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());

    // F7 reaches the form before any of its controls.
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // Window context makes F7 fire wherever focus is inside this form.
    f7->setContext(Qt::WindowShortcut);
    connect(f7, &QShortcut::activated, this, [this] { gvb::ui::guarded([this] { showChart(); }); });
    // A change of the currency empties the rows; the total and the chart stay as the last fill left them.
    on(xmoneda, &QComboBox::currentIndexChanged, [this] { Tabla->ClearRows(); });
}

TfrmReporteGas::~TfrmReporteGas() {
    if (frmReporteGas == this) frmReporteGas = nullptr;
}

void TfrmReporteGas::FormShow() {
    TfrmData& d = data();
    baca->setText(d.BDBANCA);
    Tabla->ClearRows();
    totals.clear();
    // The enabled state is reset at every showing, so a form shown free after a fixed showing is
    // unlocked again.
    const bool fixed = !monedaFija->text().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{fecha, fecha2, xestado, xmoneda}) w->setEnabled(!fixed);
    if (fixed) {
        // A currency that is no item leaves the box empty: the fill finds nothing.
        xmoneda->setCurrentIndex(xmoneda->findText(monedaFija->text()));
        // The fixed mode fills at once and returns, keeping the caller's dates instead of the
        // business date set below.
        Rellenar(gvb::rep::kList);
        return;
    }
    datesToday();
}

// The order follows SummaryFilter: from, to, state, currency, bank; TfrmReporteGas2 reads the same
// filter back as from, to, state and currency.
gvb::expenses::SummaryFilter TfrmReporteGas::filter() const {
    return {fecha->Date(), fecha2->Date(), xestado->currentText(), xmoneda->currentText(), baca->text()};
}

// The pie and the total are cleared before the date check, but the rows only after it, so a
// refused date leaves the previous rows with no total and an empty chart.
void TfrmReporteGas::Rellenar(const QString&) {
    TfrmData& d = data();
    gvb::ui::ChartSeries& pie = *gvb::ui::single<TfrmGraficoGasto>().Series1;
    pie.Clear();
    totals.clear();
    if (gvb::expenses::dateRefused(d, fecha->Date())) return;
    Tabla->ClearRows();
    // Parent "0" asks levelStatement for the top level; when rows() returns null the method stops
    // with the grid already empty.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query1, gvb::expenses::levelStatement(d, filter(), QStringLiteral("0"))),
                         gvb::rep::kNoExistenDatos);
    if (!q) return;
    // Each row filled adds its "monto" into column 0 of totals, the sum toto() returns.
    gvb::fillGrid(*Tabla, *q, [&](int) { totals.add(0, q->FieldByName(QStringLiteral("monto")).AsDecimal()); });
    // The shares once the grand total is known; none when it is not above zero.
    const gvb::Decimal total = toto();
    if (!(total > gvb::Decimal())) return;
    for (int row = 0; row < Tabla->RowCount(); ++row) {
        // For example, a concept of 250 in a grand total of 1000 gets 25, written without
        // decimals.
        const gvb::Decimal share = gvb::rep::percentHalfEven(Tabla->Cells(QStringLiteral("monto"), row).AsDecimal(), total);
        Tabla->Cells(QStringLiteral("pct"), row) = QString::fromStdString(share.toString(0));
        // Rows with a share of zero or less still get their "pct" text but are left out of the
        // pie.
        if (share > gvb::Decimal())
            pie.Add(share.toDouble(), QStringLiteral("% ") + Tabla->text(QStringLiteral("des"), row));
    }
}

void TfrmReporteGas::showChart() {
    // Nothing is shown while the total is empty, so the modal chart never opens before a fill that
    // found rows.
    if (totalGastos->text().isEmpty()) return;
    gvb::ui::single<TfrmGraficoGasto>().ShowModal();
}

void TfrmReporteGas::openDrill(int row, const QString& sele) {
    // SelectedRow may give a row outside the grid when nothing is selected; such rows open
    // nothing.
    if (row < 0 || row >= Tabla->RowCount()) return;
    // filter() reads the controls now, not as the last fill left them, so changed dates reach the
    // drilled form even without a new "Procesar".
    ExpenseLevelInput in{filter(), Tabla->text(QStringLiteral("idg"), row), Tabla->text(QStringLiteral("des"), row), sele};
    // Each drill gets its own new form, given this input through setInput.
    gvb::rep::openLevel<TfrmReporteGas2>(this, [&](TfrmReporteGas2& f) { f.setInput(in); });
}

// A double click opens the concept's next level.
void TfrmReporteGas::TablaDblClick(int row) { openDrill(row, TfrmReporteGas2::kNextLevel); }

// The popup entry opens the concept's individual expenses instead.
void TfrmReporteGas::ReportexFecha1Click() { openDrill(Tabla->SelectedRow(), TfrmReporteGas2::kExpenseList); }

// Prints the current filters' rows from a fresh query, so it can print without a prior "Procesar".
void TfrmReporteGas::cmdReporteClick() {
    TfrmData& d = data();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query1, gvb::expenses::levelStatement(d, filter(), QStringLiteral("0"))),
                         gvb::rep::kNoExistenRegistros);
    if (!q) return;
    // The rows are copied out before Query1 closes; a failure of serverTime afterwards drops the
    // copy and shows nothing.
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query1->Close();
    const std::optional<QString> voy = gvb::expenses::serverTime(d);
    if (!voy) return;
    gvb::report::Report r;
    // PrintTexts order: bank, currency, time, from, to; d.formato is the money mask for the
    // amounts.
    buildReport(r, {baca->text(), xmoneda->currentText(), *voy, gvb::rep::shortDate(fecha->Date()), gvb::rep::shortDate(fecha2->Date())},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmReporteGas::buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = QStringLiteral("Reporte de Gastos");
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    // Headings sit in the page header at y 22, so they repeat on every page above the detail rows.
    auto& ph = r.pageHeader(30);
    ph.label(0, 0, 120, QStringLiteral("Reporte de Gastos")).bold().size(12);
    ph.label(130, 0, 30, QStringLiteral("Hora de Emisión:"));
    ph.label(160, 0, 30, t.time);
    ph.label(0, 6, 20, QStringLiteral("Receptor :"));
    ph.label(20, 6, 30, t.bank).elide();
    ph.label(55, 6, 20, QStringLiteral("MONEDA:"));
    ph.label(75, 6, 20, t.currency);
    ph.label(0, 12, 15, QStringLiteral("Desde:"));
    ph.label(15, 12, 25, t.from);
    ph.label(45, 12, 15, QStringLiteral("Hasta:"));
    ph.label(60, 12, 25, t.to);
    const double y = 22;
    ph.label(0, y, 16, QStringLiteral("IDG")).bold();
    ph.label(16, y, 80, QStringLiteral("Concepto")).bold();
    // Heading x positions and widths match the detail fields below, so each heading sits over its
    // values.
    ph.label(96, y, 30, QStringLiteral("Monto")).bold().right();
    ph.label(130, y, 20, QStringLiteral("Gasto")).bold().right();
    ph.label(155, y, 15, QStringLiteral("Tipo")).bold();
    auto& det = r.detail(5);
    det.field(0, 0, 16, QStringLiteral("idg"));
    det.field(16, 0, 80, QStringLiteral("des"));
    det.field(96, 0, 30, QStringLiteral("monto")).mask(money).right();
    det.field(130, 0, 20, QStringLiteral("cant")).right();
    det.field(155, 0, 15, QStringLiteral("tp"));
    // The total of the rows printed above it.
    auto& s = r.summary(10);
    s.label(60, 2, 30, QStringLiteral("Total General..:")).bold();
    // Summed over the printed rows, under the same x as the "Monto" detail field.
    s.sum(96, 2, 30, QStringLiteral("monto")).mask(money).right().bold();
}

void TfrmReporteGas::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte de Gastos ");
    o.businessDate = data().SDate();
    // The range A2:C is passed as a text range.
    o.textRanges = {QStringLiteral("A2:C")};
    // Only the amounts are cleaned; every other cell goes out as it stands.
    o.columnClean.insert(Tabla->ColumnOf(QStringLiteral("monto")), gvb::xl::cleanCambio4);
    gvb::xl::ExportToExcel(*Tabla, o);
}
