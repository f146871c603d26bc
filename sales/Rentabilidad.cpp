/*
 * Runs the stored procedure bl_ana_rent for a receiver, a date range, a product and an operator,
 * then lays each returned row into an eleven-column grid whose amount and percentage columns are
 * named after the query's fields. While filling, the four amounts are summed into running totals
 * bound to the labels under the grid, and every row also adds a point to the single chart form.
 * TAnaRecDetalle is the per-operator and per-product detail window. Its caller must call setRange
 * before the form shows, because FormShow clears the form and then calls Rellenar, which reads
 * those stored dates.
 */
#include "sales/Rentabilidad.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/QueryThread.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/GridTools.h"
#include "reports/ReportSql.h"
#include "sales/GraficoRenta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

namespace gvb::renta {

namespace {
const QString kMoneyMask = QStringLiteral("#,##0.00");
const QString kShareMask = QStringLiteral("#,##0");
// The position in this list is the slot passed to totals.add. Ventas goes to slot 0 and utilidad
// to slot 3, matching x1 to x4 in the bind order.
const QStringList kAmounts{QStringLiteral("ventas"), QStringLiteral("comision"), QStringLiteral("premios"),
                           QStringLiteral("utilidad")};
// Shares are copied into the grid as doubles and never totalled.
const QStringList kShares{QStringLiteral("pv"), QStringLiteral("pc"), QStringLiteral("pp"), QStringLiteral("pu"),
                          QStringLiteral("ppd")};
}  // namespace

// Amount and share columns carry the same names as the query fields, so fill can write each cell
// by looping over kAmounts and kShares.
void setColumns(ui::Grid& grid) {
    grid.SetColumns({{"c0", "Codigo", ColumnKind::Text, 110},
                     {"c1", "Banca", ColumnKind::Text, 170},
                     {"ventas", "Vtas. Brutas", ColumnKind::Money, 100, kMoneyMask},
                     {"pv", "% Vta.B", ColumnKind::Number, 55, kShareMask},
                     {"comision", "Comision", ColumnKind::Money, 90, kMoneyMask},
                     {"pc", "%Comis.", ColumnKind::Number, 55, kShareMask},
                     {"premios", "Premios", ColumnKind::Money, 100, kMoneyMask},
                     {"pp", "% Premios", ColumnKind::Number, 60, kShareMask},
                     {"utilidad", "Utilidad", ColumnKind::Money, 100, kMoneyMask},
                     {"pu", "% Utilidad", ColumnKind::Number, 60, kShareMask},
                     {"ppd", "%Pre.Direc", ColumnKind::Number, 60, kShareMask}});
}

// An empty name in fields yields an empty cell instead of a field lookup. Chart points pile up
// across calls until something clears them.
void fill(ui::Grid& grid, Query& q, const TextFields& fields, rep::RunningTotals& totals) {
    TfrmGraficoRenta& chart = ui::single<TfrmGraficoRenta>();
    auto text = [&](const QString& field) { return field.isEmpty() ? QString() : q.FieldByName(field).AsString(); };
    fillGrid(grid, q, [&](int row) {
        grid.Cells(QStringLiteral("c0"), row) = text(fields.c0).toUpper();
        grid.Cells(QStringLiteral("c1"), row) = text(fields.c1).toUpper();
        for (int i = 0; i < kAmounts.size(); ++i) {
            const Decimal amount = q.FieldByName(kAmounts[i]).AsDecimal();   // a null reads as 0
            grid.Cells(kAmounts[i], row) = amount;
            totals.add(static_cast<std::size_t>(i), amount);
        }
        // Percentages go in as double while amounts stay Decimal, so only the amounts keep exact
        // precision for the totals.
        for (const QString& share : kShares) grid.Cells(share, row) = q.FieldByName(share).AsDecimal().toDouble();
        // The chart gets sales, prizes and profit shares plus fields.name as the point's label.
        chart.addRow(q.FieldByName(QStringLiteral("pv")).AsDecimal(), q.FieldByName(QStringLiteral("pp")).AsDecimal(),
                     q.FieldByName(QStringLiteral("pu")).AsDecimal(), text(fields.name));
    });
}

// The three trailing arguments come from the session identity, and every argument is passed
// through d.Q before it enters the call text.
Outcome callAnaRent(const TForm& form, TfrmData& d, const AnaRentArgs& a) {
    // Months of history for a whole network take seconds: read in a query thread, the window painting.
    return selectLong(form, d, d.Query,
                      callText(QStringLiteral("bl_ana_rent"),
                               {a.receptor, a.desde, a.hasta, a.producto, a.tipo, a.operadora, identity::bank(d),
                                identity::cheuser(d), identity::token(d)},
                               [&d](const QString& v) { return d.Q(v); }));
}

// The first total label doubles as a flag: while it is empty, the user is told to process first
// and the chart stays closed.
void showChartChecked(const QLabel* x1) {
    if (x1->text().isEmpty()) {
        ShowMessage(kDebeProcesar);
        return;
    }
    showChart();
}

// Opens the chart with no check for processed data.
void showChart() { ui::single<TfrmGraficoRenta>().ShowModal(); }

}  // namespace gvb::renta

// The date pickers are hidden. Fecha serves only as the date-permission check in Rellenar, and the
// real range comes from setRange.
TAnaRecDetalle::TAnaRecDetalle(QWidget* parent) : ReportForm(parent) {
    resize(1000, 560);
    makeDates();
    fecha->hide();
    fecha2->hide();
    xfe = gvb::ui::named(new QLabel(this), QStringLiteral("xfe"));
    xfe2 = gvb::ui::named(new QLabel(this), QStringLiteral("xfe2"));
    xrece = gvb::ui::named(new QLabel(this), QStringLiteral("xrece"));
    xope = gvb::ui::named(new QLabel(this), QStringLiteral("xope"));
    pp = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp1"));
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    gvb::renta::setColumns(*Tabla);
    x1 = gvb::ui::named(new QLabel(this), QStringLiteral("x1"));
    x2 = gvb::ui::named(new QLabel(this), QStringLiteral("x2"));
    x3 = gvb::ui::named(new QLabel(this), QStringLiteral("x3"));
    x4 = gvb::ui::named(new QLabel(this), QStringLiteral("x4"));
    for (QLabel* x : {x1, x2, x3, x4}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals.bind({x1, x2, x3, x4});

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    // The first search box filters the name column c1, and the second filters the code column c0.
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("c1")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("c0")}, gvb::rep::SearchTrigger::Change);
}

// The constructor does not call this, and the buttons only exist after it runs. extra receives the
// header grid and row 3, the first row after Desde/Hasta, Receptor and Operadora.
void TAnaRecDetalle::layOut(const std::function<void(QGridLayout&, int row)>& extra) {
    auto* box = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    head->addWidget(xfe, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    head->addWidget(xfe2, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Receptor :"), this), 1, 0);
    head->addWidget(xrece, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Operadora : "), this), 2, 0);
    head->addWidget(xope, 2, 1, 1, 3);
    if (extra) extra(*head, 3);
    box->addLayout(head);
    auto* search = new QHBoxLayout;
    search->addWidget(pp1);
    search->addWidget(pp);
    search->addStretch(1);
    box->addLayout(search);
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {x1, x2, x3, x4}) foot->addWidget(x, 1);
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    grafi = buttons.add(QStringLiteral("Graficos"), QStringLiteral("grafi"), [this] { grafiClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
}

// The labels only display the range. Rellenar reads desde_ and hasta_.
void TAnaRecDetalle::setRange(const QDate& desde, const QDate& hasta) {
    desde_ = desde;
    hasta_ = hasta;
    xfe->setText(gvb::rep::shortDate(desde));
    xfe2->setText(gvb::rep::shortDate(hasta));
}

void TAnaRecDetalle::FormShow() {
    Limpiar();
    // The business date must be set before Rellenar, because its permission check reads fecha.
    fecha->setDate(data().SDate());
    Rellenar(gvb::rep::kList);
}

void TAnaRecDetalle::Limpiar() {
    ReportForm::Limpiar();
    pp->clear();
    pp1->clear();
    gvb::ui::single<TfrmGraficoRenta>().clearPoints();
}

// The mode is ignored, and every call reloads the same detail.
void TAnaRecDetalle::Rellenar(const QString&) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    // Clearing here also empties the chart's points, so a reload does not add them on top of the
    // previous run's.
    Limpiar();
    gvb::renta::AnaRentArgs a;
    // The receiver is taken from the displayed label and passed through mino before it goes into
    // the call.
    a.receptor = TfrmData::mino(xrece->text());
    a.desde = desde_;
    a.hasta = hasta_;
    a.producto = producto();
    a.tipo = QStringLiteral("recopedet");
    a.operadora = xope->text();
    // When rows yields no query, the grid and totals stay as Limpiar left them.
    gvb::Query* q = rows(gvb::renta::callAnaRent(*this, d, a), gvb::rep::kNoExistenDatos);
    if (!q) return;
    Tabla->Columns(QStringLiteral("c0")).setHeader(QStringLiteral("Operadora"));
    Tabla->Columns(QStringLiteral("c1")).setHeader(QStringLiteral("Producto"));
    // Producto fills both the name column and the chart point's label.
    gvb::renta::fill(*Tabla, *q, {QStringLiteral("operadora"), QStringLiteral("producto"), QStringLiteral("producto")},
                     totals);
}

void TAnaRecDetalle::grafiClick() { gvb::renta::showChartChecked(x1); }

void TAnaRecDetalle::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) {
        // F10 opens the chart directly and skips the processed-data check that the Graficos button
        // applies.
        gvb::ui::guarded([] { gvb::renta::showChart(); });
        return;
    }
    ReportForm::keyPressEvent(e);
}

void TAnaRecDetalle::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = exportTitle();
    o.businessDate = data().SDate();
    // Columns A and B, code and name, are exported as text from row 2 down.
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
