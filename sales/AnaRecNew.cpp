/*
 * Runs the sub-bank profitability report. The user picks a date range, a sub-bank through the
 * picker bound to xbr and the hidden cLoteriar, and a grouping (operator, product or lottery).
 * Procesar calls Rellenar, which checks the dates, clears the form and sets the headers for the
 * grouping. It then calls callAnaRent and fills the grid and the four totals. Changing the
 * grouping or the sub-bank clears the results. Only the operator listing drills down: modally into
 * the shared TfrmAnaRecNewO or TfrmAnaRecNew2 instance.
 */
#include "sales/AnaRecNew.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/GridTools.h"
#include "reports/ReportSql.h"
#include "sales/AnaRecNew2.h"
#include "sales/AnaRecNewO.h"
#include "sales/GraficoRenta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmAnaRecNew* frmAnaRecNew = nullptr;

namespace {
// What each kind sends, the word of its headers and titles, its first two columns and the field
// that names a row on the charts.
struct AnaRecKind {
    // tipo is sent to callAnaRent, word heads column c1 and the chart titles, header0 heads column
    // c0, and field0/field1 fill c0/c1. exportPiece follows the date in the export title.
    QString tipo, word, header0, field0, field1, exportPiece;
};
// By operator, header0 and field0 are empty, so column c0 stays blank.
const AnaRecKind kPorOperadora{"recope", "Operadora", "", "", "operadora", " Operadora"};
const AnaRecKind kPorProducto{"recpro", "Producto", "Operadora", "operadora", "producto", " Producto"};
const AnaRecKind kPorLoteria{"reclot", "Loteria", "Producto", "producto", "loteria", " Agencia"};
}  // namespace

TfrmAnaRecNew::TfrmAnaRecNew(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 610, 120}) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad Receptor ::."));
    resize(1000, 600);
    // cLoteriar is never shown; it holds the choice text that the drill-downs copy into their
    // xrece label.
    cLoteriar->hide();
    makeDates();
    rrb1 = gvb::ui::named(new QRadioButton(QStringLiteral("Por Operadora"), this), QStringLiteral("rrb1"));
    rrb2 = gvb::ui::named(new QRadioButton(QStringLiteral("Por Producto"), this), QStringLiteral("rrb2"));
    rrb3 = gvb::ui::named(new QRadioButton(QStringLiteral("Por Loteria"), this), QStringLiteral("rrb3"));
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
    // The four footer labels get the totals that gvb::renta::fill adds up.
    totals.bind({x1, x2, x3, x4});

    auto* box = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    head->addWidget(fecha, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    head->addWidget(fecha2, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Receptor :"), this), 1, 0);
    head->addWidget(xbr, 1, 1, 1, 3);
    head->addWidget(rrb1, 0, 4);
    head->addWidget(rrb2, 1, 4);
    head->addWidget(rrb3, 2, 4);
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
    // Rellenar ignores its mode argument.
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { Rellenar(gvb::rep::kList); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    grafi = buttons.add(QStringLiteral("Graficos"), QStringLiteral("grafi"), [this] { grafiClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());

    // Every grouping change goes through rrbClick, which clears the results.
    for (QRadioButton* r : {rrb1, rrb2, rrb3}) on(r, &QRadioButton::clicked, [this] { rrbClick(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("c1")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("c0")}, gvb::rep::SearchTrigger::Change);
    // A new sub-bank clears the grid, so rows from another sub-bank are never left on screen.
    receiver.changed = [this] { Limpiar(); };
}

TfrmAnaRecNew::~TfrmAnaRecNew() {
    if (frmAnaRecNew == this) frmAnaRecNew = nullptr;
}

// rrb2 is checked before rrb3, and operator is the fallback, including when no button is checked
// yet.
static const AnaRecKind& kindOf(const TfrmAnaRecNew& f) {
    if (f.rrb2->isChecked()) return kPorProducto;
    if (f.rrb3->isChecked()) return kPorLoteria;
    return kPorOperadora;
}

// rrb1 is checked in code, which does not emit clicked, so rrbClick is called by hand to enable
// the charts.
void TfrmAnaRecNew::FormShow() {
    Limpiar();
    datesToday();
    rrb1->setChecked(true);
    rrbClick();
    receiver.reset(data());
}

void TfrmAnaRecNew::Limpiar() {
    ReportForm::Limpiar();
    pp->clear();
    pp1->clear();
    // The shared chart form drops its points, so its charts never show an earlier query.
    gvb::ui::single<TfrmGraficoRenta>().clearPoints();
}

void TfrmAnaRecNew::rrbClick() {
    grafi->setEnabled(!rrb3->isChecked());
    Limpiar();
}

void TfrmAnaRecNew::xbrClick() { receiver.pick(this); }

void TfrmAnaRecNew::Rellenar(const QString&) {
    TfrmData& d = data();
    // Only the start date is checked; a refusal returns before Limpiar, so the previous listing
    // stays.
    if (!datesAllowed(fecha->Date())) return;
    Limpiar();
    const AnaRecKind& k = kindOf(*this);
    Tabla->Columns(QStringLiteral("c0")).setHeader(k.header0);
    Tabla->Columns(QStringLiteral("c1")).setHeader(k.word);
    gvb::ui::single<TfrmGraficoRenta>().setTitles(k.word);
    gvb::renta::AnaRentArgs a;
    a.receptor = receiver.code();
    a.desde = fecha->Date();
    a.hasta = fecha2->Date();
    a.tipo = k.tipo;
    // A null result means no rows; the form was already cleared above.
    gvb::Query* q = rows(gvb::renta::callAnaRent(*this, d, a), gvb::rep::kNoExistenDatos);
    if (!q) return;
    // The third field names each row on the charts, and it is the same as the second column.
    gvb::renta::fill(*Tabla, *q, {k.field0, k.field1, k.field1}, totals);
}

void TfrmAnaRecNew::grafiClick() { gvb::renta::showChartChecked(x1); }

void TfrmAnaRecNew::keyPressEvent(QKeyEvent* e) {
    // F10 shows the charts from any control of the form (the keys a control does not use reach it).
    if (e->key() == Qt::Key_F10) {
        // F10 calls showChart directly, without the check through x1 that grafiClick makes, and
        // even when grafi is disabled.
        gvb::ui::guarded([] { gvb::renta::showChart(); });
        return;
    }
    ReportForm::keyPressEvent(e);
}

void TfrmAnaRecNew::TablaCellDblClick(int col, int row) {
    // Only the operator listing drills down; clicks on the header or outside the rows are ignored.
    if (!rrb1->isChecked() || row < 0 || row >= Tabla->RowCount()) return;
    const QString operadora = Tabla->text(QStringLiteral("c1"), row);
    if (col == 1) {
        auto& o = gvb::ui::single<TfrmAnaRecNewO>();
        o.setCaption(QStringLiteral(".:: Analisis Rentabilidad Receptor x Operadora ::."));
        o.setRange(fecha->Date(), fecha2->Date());
        // The choice text is passed, not receiver.code().
        o.xrece->setText(cLoteriar->text());
        o.xope->setText(operadora);
        o.ShowModal();
    } else if (col == 2) {
        auto& n = gvb::ui::single<TfrmAnaRecNew2>();
        n.setCaption(QStringLiteral(".:: Analisis Venta vs Premios ::."));
        n.setRange(fecha->Date(), fecha2->Date());
        n.xrece->setText(cLoteriar->text());
        n.xope->setText(operadora);
        n.xpro->setText(gvb::scope::kAllItem);
        n.xorden->setText(TfrmAnaRecNew2::kProductos);
        n.sigue->setText(QStringLiteral("0"));
        n.ShowModal();
    }
}

void TfrmAnaRecNew::BitBtn1Click() {
    // The kind comes from the radio buttons at export time, not from the last query. Switching the
    // grouping clears the grid, though, so the two match.
    const AnaRecKind& k = kindOf(*this);
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Analisis Rentabilidad Receptores ");
    o.afterDate = k.exportPiece;
    o.businessDate = data().SDate();
    // Columns A and B go out as text, and C to L as numbers with two decimals.
    o.textRanges = {QStringLiteral("A2:B")};
    o.numberFormats = {{QStringLiteral("C2:L"), QStringLiteral("0.00")}};
    // Listed by operator, column 0 is empty: sheet column A stays empty.
    if (&k == &kPorOperadora) o.headerFirst = o.cellFirst = 1;
    gvb::xl::ExportToExcel(*Tabla, o);
}
