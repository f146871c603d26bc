/*
 * Two deeper levels of the agency profitability drill share the base TAnaAgeNivel: level two shows
 * one agency's products, level three the winning plays of one agency and product. The base creates
 * the hidden code and product labels, the visible agency and date header, and the grid. Each
 * subclass sets its own columns, creates its total labels and ends its constructor with layOut.
 * Its caller fills the hidden labels and setRange before ShowModal. Rellenar asks the subclass for
 * its documento, checks it, sends it through the shared gvb::renta helpers and lets the subclass's
 * fillRow write each row and add to the totals.
 */
#include "sales/AnaAgeNew2.h"

#include "core/Data.h"
#include "core/FormFields.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"
#include "sales/AnaAgeNew.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmAnaAgeNew2* frmAnaAgeNew2 = nullptr;
TfrmAnaAgeNew3* frmAnaAgeNew3 = nullptr;

namespace {
// Every form field is created through this helper. A hidden label only carries a value handed down
// by the caller.
QLabel* anaAgeLabel(QWidget* form, const char* name, bool shown = true) {
    QLabel* l = gvb::ui::named(new QLabel(form), QString::fromLatin1(name));
    l->setVisible(shown);
    return l;
}
}  // namespace

// The grid gets no columns here. Each subclass sets them before it calls layOut.
TAnaAgeNivel::TAnaAgeNivel(QWidget* parent) : ReportForm(parent) {
    resize(1000, 560);
    xcod = anaAgeLabel(this, "xcod", false);
    xprodu = anaAgeLabel(this, "xprodu", false);
    xcod_agencia = anaAgeLabel(this, "xcod_agencia");
    xfecha1 = anaAgeLabel(this, "xfecha1");
    xfecha2 = anaAgeLabel(this, "xfecha2");
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
}

// Totals slot i is shown in totalLabels[i]. The number of labels passed sets how many slots the
// footer shows: four for products, two for winning plays.
void TAnaAgeNivel::layOut(const std::vector<QLabel*>& totalLabels) {
    for (QLabel* x : totalLabels) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals.bind(totalLabels);
    auto* box = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 0, 0);
    head->addWidget(xcod_agencia, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 1, 0);
    head->addWidget(xfecha1, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
    head->addWidget(xfecha2, 1, 3);
    box->addLayout(head);
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : totalLabels) foot->addWidget(x, 1);
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
}

// The dates are kept as QDates for documento through desde() and hasta(). The header only shows
// them formatted by shortDate.
void TAnaAgeNivel::setRange(const QDate& desde, const QDate& hasta) {
    desde_ = desde;
    hasta_ = hasta;
    xfecha1->setText(gvb::rep::shortDate(desde));
    xfecha2->setText(gvb::rep::shortDate(hasta));
}

// Unlike the first level, there is no date check here. The document is checked before the grid is
// cleared, so a failed check keeps the old rows.
void TAnaAgeNivel::Rellenar(const QString&) {
    TfrmData& d = data();
    const QString document = documento();
    if (!gvb::renta::documentParses(document)) return;
    // A new showing never keeps the rows of the last one; the totals stay until rows come.
    Tabla->ClearRows();
    gvb::Query* q = rows(gvb::renta::callAgencyAnalysis(d, document), gvb::rep::kNoExistenDatos);
    if (!q) return;
    totals.clear();
    gvb::fillGrid(*Tabla, *q, [&](int row) { fillRow(*q, row); });
}

void TAnaAgeNivel::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = exportTitle();
    o.businessDate = data().SDate();
    // Export title comes from the subclass's exportTitle.
    o.textRanges = {QStringLiteral("A2:B")};
    o.headerLast = o.cellLast = -2;   // not the hidden, untitled last column
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}

// ---- one agency by product ----------------------------------------------------------------------

TfrmAnaAgeNew2::TfrmAnaAgeNew2(QWidget* parent) : TAnaAgeNivel(parent) {
    // The four hidden labels receive the first level's filter texts, and documento sends them on.
    setCaption(QStringLiteral(".:: Rentabilidad x Agencia ::."));
    xgrupo = anaAgeLabel(this, "xgrupo", false);
    xope = anaAgeLabel(this, "xope", false);
    xlimite = anaAgeLabel(this, "xlimite", false);
    xorden = anaAgeLabel(this, "xorden", false);
    // One text column, then the shared figure columns, whose names are what fillFigures writes to.
    std::vector<gvb::ui::GridColumn> columns{{"producto", "Producto", ColumnKind::Text, 150}};
    for (auto& c : gvb::renta::figureColumns()) columns.push_back(c);
    Tabla->SetColumns(columns);
    x1 = anaAgeLabel(this, "x1");
    x2 = anaAgeLabel(this, "x2");
    x3 = anaAgeLabel(this, "x3");
    x4 = anaAgeLabel(this, "x4");
    layOut({x1, x2, x3, x4});
}

TfrmAnaAgeNew2::~TfrmAnaAgeNew2() {
    if (frmAnaAgeNew2 == this) frmAnaAgeNew2 = nullptr;
}

// Sends the bare code in xcod, not the "code name" shown in xcod_agencia.
QString TfrmAnaAgeNew2::documento() const {
    gvb::renta::AgencyRequest r;
    r.tiprep = gvb::renta::kAgeDetalle;
    r.age = xcod->text();
    r.f1 = desde();
    r.f2 = hasta();
    r.lim = xlimite->text();
    r.producto = xprodu->text();
    r.operadora = xope->text();
    r.gru = xgrupo->text();
    r.orderby = xorden->text();
    return gvb::renta::agencyDocument(data(), r);
}

void TfrmAnaAgeNew2::fillRow(gvb::Query& q, int row) {
    // Products are shown in upper case. That upper-case text is also what level three receives.
    Tabla->Cells(QStringLiteral("producto"), row) = q.FieldByName(QStringLiteral("producto")).AsString().toUpper();
    gvb::renta::fillFigures(*Tabla, q, row, totals);
}

void TfrmAnaAgeNew2::TablaCellDblClick(int, int row) {
    // Rows whose ventas cell is empty open nothing.
    if (row < 0 || row >= Tabla->RowCount() || Tabla->text(QStringLiteral("ventas"), row).isEmpty()) return;
    auto& n = gvb::ui::single<TfrmAnaAgeNew3>();
    n.xcod_agencia->setText(xcod_agencia->text());
    n.setRange(desde(), hasta());
    n.xcod->setText(xcod->text());
    // Passes the row's product as shown, so level three sends the upper-cased text.
    n.xprodu->setText(Tabla->text(QStringLiteral("producto"), row));
    n.ShowModal();
}

// ---- the winning plays of one agency and product ------------------------------------------------

TfrmAnaAgeNew3::TfrmAnaAgeNew3(QWidget* parent) : TAnaAgeNivel(parent) {
    setCaption(QStringLiteral(".:: Rentabilidad  Loteria-Premio ::."));
    const QString money = QStringLiteral("#,##0.00");
    // The factor column has no format string. The hidden "oculta" column is last, which the
    // export's -2 relies on.
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Text, 80},
                       {"loteria", "Loteria", ColumnKind::Text, 120},
                       {"nro_ticket", "Nro.Ticket", ColumnKind::Text, 80},
                       {"numero", "Nro.Gan", ColumnKind::Text, 70},
                       {"signo", "Signo/Figu", ColumnKind::Text, 80},
                       {"monto", "Jugado Por", ColumnKind::Money, 90, money},
                       {"premio", "Premio Por", ColumnKind::Money, 100, money},
                       {"factor", "Factor", ColumnKind::Number, 70},
                       {"oculta", "", ColumnKind::Text, 0, {}, false}});
    x1 = anaAgeLabel(this, "x1");
    x2 = anaAgeLabel(this, "x2");
    // Two totals, in order: amount played (monto) and prize (premio).
    layOut({x1, x2});
}

TfrmAnaAgeNew3::~TfrmAnaAgeNew3() {
    if (frmAnaAgeNew3 == this) frmAnaAgeNew3 = nullptr;
}

QString TfrmAnaAgeNew3::documento() const {
    gvb::renta::AgencyRequest r;
    // The kind "agepremio" sends no limit or filters. agencyDocument would drop them even if set.
    r.tiprep = gvb::renta::kAgePremio;
    r.age = xcod->text();
    r.f1 = desde();
    r.f2 = hasta();
    r.producto = xprodu->text();
    return gvb::renta::agencyDocument(data(), r);
}

void TfrmAnaAgeNew3::fillRow(gvb::Query& q, int row) {
    // These fields are copied unchanged and are not upper-cased.
    for (const char* field : {"fecha", "loteria", "nro_ticket", "numero", "signo"})
        Tabla->Cells(QString::fromLatin1(field), row) = q.FieldByName(QString::fromLatin1(field)).AsString();
    // The amounts go to the cells and to totals 0 and 1 unrounded, unlike the RoundEuros used by
    // fillFigures.
    const gvb::Decimal monto = q.FieldByName(QStringLiteral("monto")).AsDecimal();
    const gvb::Decimal premio = q.FieldByName(QStringLiteral("premio")).AsDecimal();
    Tabla->Cells(QStringLiteral("monto"), row) = monto;
    Tabla->Cells(QStringLiteral("premio"), row) = premio;
    Tabla->Cells(QStringLiteral("factor"), row) = q.FieldByName(QStringLiteral("factor")).AsDecimal().toDouble();
    totals.add(0, monto);
    totals.add(1, premio);
}

void TfrmAnaAgeNew3::TablaCellDblClick(int, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    // The ticket detail, a form of the prizes; "N" offers no annulment from here.
    gvb::rep::TicketDetailInput in;
    in.codigo = xcod->text();
    // The date is read back from the cell text. Only text in the form dd/MM/yyyy yields a valid
    // QDate.
    in.fecha = QDate::fromString(Tabla->text(QStringLiteral("fecha"), row), QStringLiteral("dd/MM/yyyy"));
    in.ticket = Tabla->text(QStringLiteral("nro_ticket"), row);
    in.bandera = QStringLiteral("N");
    gvb::rep::openTicketDetail(in);
}
