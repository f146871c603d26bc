/*
 * Builds one JSON request of the kind "agencias" from the controls, sends it to
 * bl_analisis_rentabilidad and fills the grid and the four totals from the rows that come back.
 * "Procesar" first copies the picked sub-bank into the hidden merata, and documento reads merata
 * rather than the picker, so a new pick is only sent once it is processed. The helpers in
 * gvb::renta build, check and send the document and fill the figures; they serve the two deeper
 * levels as well. A change of either date, group, operator or product empties the rows, so the
 * rows on screen always match the current controls.
 */
#include "sales/AnaAgeNew.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/JsonText.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"
#include "sales/AnaAgeNew2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmAnaAgeNew* frmAnaAgeNew = nullptr;

namespace gvb::renta {

namespace {
// Format strings for the money and share columns. The share of direct prizes (pprd) also takes the
// money format.
const QString kAgeMoney = QStringLiteral("#,##0.00");
const QString kAgeShare = QStringLiteral("##0.00");
// The position of each amount is its totals slot (ventas 0, comision 1, premios 2, utilidad 3),
// which matches the order in which x1..x4 are bound.
const QStringList kAgeAmounts{QStringLiteral("ventas"), QStringLiteral("comision"), QStringLiteral("premios"),
                              QStringLiteral("utilidad")};
// The shares are copied as doubles. They are neither rounded nor totalled.
const QStringList kAgeShares{QStringLiteral("pven"), QStringLiteral("ppre"), QStringLiteral("puti"), QStringLiteral("pprd")};
}  // namespace

// "rec" is written only for the kind "agencias" and "age" for every other kind. The kind
// "agepremio" leaves out lim and the four filters. Each date becomes its yyyyMMdd digits read as
// one integer, so a later date gives a larger number. An invalid QDate prints as empty, and
// toLongLong reads that as 0.
QString agencyDocument(const TfrmData& d, const AgencyRequest& r) {
    const bool premio = r.tiprep == kAgePremio;
    json::Writer w(json::kCompact);
    if (r.tiprep == kAgencias) w.text(QStringLiteral("rec"), r.rec);
    else w.text(QStringLiteral("age"), r.age);
    w.number(QStringLiteral("f1"), r.f1.toString(QStringLiteral("yyyyMMdd")).toLongLong());
    w.number(QStringLiteral("f2"), r.f2.toString(QStringLiteral("yyyyMMdd")).toLongLong());
    if (!premio) w.text(QStringLiteral("lim"), r.lim);
    w.text(QStringLiteral("tiprep"), r.tiprep);
    w.text(QStringLiteral("producto"), r.producto);
    if (!premio) {
        w.text(QStringLiteral("operadora"), r.operadora);
        w.text(QStringLiteral("gru"), r.gru);
        w.text(QStringLiteral("orderby"), r.orderby);
    }
    // The console's bank, user and token always close the document, after the kind's own members.
    return w.text(QStringLiteral("ban"), identity::bank(d))
        .text(QStringLiteral("usu"), identity::cheuser(d))
        .text(QStringLiteral("tok"), identity::token(d))
        .document();
}

// Re-reads the writer's own output as a guard. The error is shown here, so callers only have to
// return.
bool documentParses(const QString& document) {
    const json::Reader parsed(document);
    if (!parsed.valid()) ShowError(parsed.error());
    return parsed.valid();
}

// Closes and clears the shared Query before use, so a result left open by another form is dropped
// rather than mixed in. The Outcome of d.run is handed back untouched to the caller.
Outcome callAgencyAnalysis(TfrmData& d, const QString& document) {
    d.Query->Close();
    d.Query->SQL.Clear();
    d.Query->SQL.Add(QStringLiteral("CALL bl_analisis_rentabilidad(:p_json)"));
    d.Query->setParam(QStringLiteral("p_json"), document);
    return d.run(Retry::Read, d.Query);
}

// The column names equal the field names, which lets fillFigures write cells by field name. The
// last column is zero-width and untitled, and the exports cut it off with -2.
std::vector<ui::GridColumn> figureColumns() {
    return {{"ventas", "Ventas", ColumnKind::Money, 100, kAgeMoney},
            {"pven", "% Vtas.", ColumnKind::Number, 55, kAgeShare},
            {"comision", "Comision", ColumnKind::Money, 90, kAgeMoney},
            {"premios", "Premios", ColumnKind::Money, 100, kAgeMoney},
            {"ppre", "% Premios", ColumnKind::Number, 60, kAgeShare},
            {"utilidad", "Utilidad", ColumnKind::Money, 100, kAgeMoney},
            {"puti", "% Utilidad", ColumnKind::Number, 60, kAgeShare},
            {"pprd", "%Pre.Direc", ColumnKind::Number, 70, kAgeMoney},
            {"oculta", "", ColumnKind::Text, 0, {}, false}};
}

// The cells get RoundEuros of each amount, but the totals add the amount as returned. The foot
// therefore sums the unrounded values, not the cells shown.
void fillFigures(ui::Grid& grid, Query& q, int row, rep::RunningTotals& totals) {
    for (int i = 0; i < kAgeAmounts.size(); ++i) {
        const Decimal amount = q.FieldByName(kAgeAmounts[i]).AsDecimal();   // a null reads as 0
        grid.Cells(kAgeAmounts[i], row) = RoundEuros(amount);
        totals.add(static_cast<std::size_t>(i), amount);   // the totals add the amounts as returned
    }
    for (const QString& share : kAgeShares) grid.Cells(share, row) = q.FieldByName(share).AsDecimal().toDouble();
}

}  // namespace gvb::renta

// xbr and cLoteriar are declared before receiver, so by the time receiver is built it gets the two
// widgets already made.
TfrmAnaAgeNew::TfrmAnaAgeNew(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 12, 30}) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad Agencias ::."));
    resize(1150, 600);
    // cLoteriar is never seen. It only carries the receiver picker's text for "Procesar".
    cLoteriar->hide();
    makeDates();
    xgrupo = gvb::ui::named(new gvb::ui::CodeCombo(this), QStringLiteral("xgrupo"));
    xOpe = gvb::ui::named(new QComboBox(this), QStringLiteral("xOpe"));
    xProdu = gvb::ui::named(new QComboBox(this), QStringLiteral("xProdu"));
    // The three lists take typed text too; whatever they show is sent.
    for (QComboBox* c : {static_cast<QComboBox*>(xgrupo), xOpe, xProdu}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    xlimite = gvb::ui::named(new QLineEdit(this), QStringLiteral("xlimite"));
    xlimite->setAlignment(Qt::AlignCenter);
    // The limit field accepts digits and control keys. Any other key is dropped.
    gvb::ui::KeyFilter::install(xlimite, gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits()),
                                gvb::ui::KeyFilter::Drop);
    xOrden = gvb::ui::named(new QComboBox(this), QStringLiteral("xOrden"));
    // Ascending is set only here. FormShow does not reset it, so the last order chosen survives
    // later showings.
    xOrden->addItems({QStringLiteral("Ascendente"), QStringLiteral("Descendente")});
    xOrden->setCurrentIndex(0);
    // merata holds the sub-bank code that documento sends. It is set only by "Procesar" and by a
    // double click on the receptor column.
    merata = gvb::ui::named(new QLabel(this), QStringLiteral("merata"));
    merata->hide();
    // Nothing in this form sets xcod_agencia. While it stays empty, each fill writes the receptor,
    // agency and name columns.
    xcod_agencia = gvb::ui::named(new QLabel(this), QStringLiteral("xcod_agencia"));
    xcod_agencia->hide();
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    // The text columns are named apart from the fields, so the fill writes them only when it may.
    std::vector<gvb::ui::GridColumn> columns{{"cRece", "Receptor", ColumnKind::Text, 80},
                                             {"cAge", "Agencia", ColumnKind::Text, 80},
                                             {"cNombre", "Nombre", ColumnKind::Text, 200}};
    for (auto& c : gvb::renta::figureColumns()) columns.push_back(c);
    Tabla->SetColumns(columns);
    x1 = gvb::ui::named(new QLabel(this), QStringLiteral("x1"));
    x2 = gvb::ui::named(new QLabel(this), QStringLiteral("x2"));
    x3 = gvb::ui::named(new QLabel(this), QStringLiteral("x3"));
    x4 = gvb::ui::named(new QLabel(this), QStringLiteral("x4"));
    for (QLabel* x : {x1, x2, x3, x4}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Binding x1..x4 in this order makes slot i of the totals appear in label x(i+1).
    totals.bind({x1, x2, x3, x4});

    // A panel on the left, the grid on the right.
    auto* box = new QHBoxLayout(this);
    auto* panel = new QGridLayout;
    int r = 0;
    // Each call puts a caption in column 0 and the widget in column 1 of row r, then moves r to
    // the next row.
    auto row = [&](const char* label, QWidget* w) {
        panel->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        panel->addWidget(w, r++, 1);
    };
    row("Receptor :", xbr);
    row("Grupo :", xgrupo);
    row("Operadora:", xOpe);
    row("Producto:", xProdu);
    row("Cantidad de Items :", xlimite);
    row("Ordenado Por:", xOrden);
    row("Desde :", fecha);
    row("Hasta :", fecha2);
    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    // The buttons span both columns under the last field. The stretch row below them keeps the
    // panel at the top.
    panel->addLayout(buttons.layout(), r++, 0, 1, 2);
    panel->setRowStretch(r, 1);
    box->addLayout(panel);
    auto* right = new QVBoxLayout;
    right->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {x1, x2, x3, x4}) foot->addWidget(x, 1);
    right->addLayout(foot);
    box->addLayout(right, 1);

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    // Any date change only clears the grid. The totals keep their last values until the next fill.
    for (gvb::ui::DatePicker* f : {fecha, fecha2}) on(f, &QDateEdit::dateChanged, [this] { xgrupoChange(); });
    for (QComboBox* c : {static_cast<QComboBox*>(xgrupo), xOpe, xProdu})
        on(c, &QComboBox::currentTextChanged, [this] { xgrupoChange(); });
    // A new sub-bank clears nothing; the group list stays as it was loaded.
}

// Clears the global pointer only when it points to this form, so another instance registered there
// is left alone.
TfrmAnaAgeNew::~TfrmAnaAgeNew() {
    if (frmAnaAgeNew == this) frmAnaAgeNew = nullptr;
}

// Runs at each showing. It resets the receiver and reloads the group, operator and product lists,
// so values typed earlier are replaced. The dates go back to today and the limit back to 20.
void TfrmAnaAgeNew::FormShow() {
    TfrmData& d = data();
    receiver.reset(d);
    gvb::rep::fillGroups(*xgrupo, d, gvb::rep::GroupItems::Code);
    gvb::rep::fillCatalogue(*xOpe, d, gvb::rep::Catalogue::Operators, gvb::scope::kAllItemF);
    gvb::rep::fillCatalogue(*xProdu, d, gvb::rep::Catalogue::Products, gvb::scope::kAllItem);
    datesToday();
    Tabla->ClearRows();
    xlimite->setText(QStringLiteral("20"));
    // The order and the totals keep what they held.
}

void TfrmAnaAgeNew::xgrupoChange() { Tabla->ClearRows(); }

void TfrmAnaAgeNew::xbrClick() { receiver.pick(this); }

void TfrmAnaAgeNew::bsSkinButton1Click() {
    // The code that TfrmData::mino derives from the picker's text goes into merata. Rellenar only
    // reads merata.
    merata->setText(TfrmData::mino(cLoteriar->text()));
    Rellenar(gvb::rep::kList);
}

QString TfrmAnaAgeNew::documento() const {
    gvb::renta::AgencyRequest r;
    r.tiprep = gvb::renta::kAgencias;
    r.rec = merata->text();
    r.f1 = fecha->Date();
    r.f2 = fecha2->Date();
    r.lim = xlimite->text();
    r.producto = xProdu->currentText();
    r.operadora = xOpe->currentText();
    r.gru = xgrupo->currentText();
    r.orderby = xOrden->currentText();
    return gvb::renta::agencyDocument(data(), r);
}

// The mode is ignored. The date check comes before clearing, so a refused range leaves the old
// rows and totals on screen. A document that fails to parse leaves the grid empty but the totals
// intact.
void TfrmAnaAgeNew::Rellenar(const QString&) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    Tabla->ClearRows();
    const QString document = documento();
    if (!gvb::renta::documentParses(document)) return;
    gvb::Query* q = rows(gvb::renta::callAgencyAnalysis(d, document), gvb::rep::kNoExistenDatos);
    if (!q) return;   // the totals keep what they showed
    totals.clear();
    // This is decided once per fill. With xcod_agencia set, the text columns stay blank and only
    // the figures are filled.
    const bool codes = xcod_agencia->text().isEmpty();
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        if (codes) {
            Tabla->Cells(QStringLiteral("cRece"), row) = q->FieldByName(QStringLiteral("Receptor")).AsString().toUpper();
            Tabla->Cells(QStringLiteral("cAge"), row) = q->FieldByName(QStringLiteral("Agencia")).AsString().toUpper();
            Tabla->Cells(QStringLiteral("cNombre"), row) = q->FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        }
        gvb::renta::fillFigures(*Tabla, *q, row, totals);
    });
}

void TfrmAnaAgeNew::TablaCellDblClick(int col, int row) {
    // A click on the header or past the rows is ignored.
    if (row < 0 || row >= Tabla->RowCount()) return;
    // Column 0 redoes the list for that receptor. Column 1 opens the agency's products. A click on
    // any other column does nothing.
    if (col == 0) {
        const QString receptor = Tabla->text(QStringLiteral("cRece"), row);
        if (receptor.isEmpty()) return;
        // The list of that sub-bank; the picked one stays on the button for "Procesar".
        merata->setText(receptor);
        Rellenar(gvb::rep::kList);
    } else if (col == 1) {
        const QString agencia = Tabla->text(QStringLiteral("cAge"), row);
        if (agencia.isEmpty()) return;
        // The next level gets everything as text. xcod_agencia shows "code name" while xcod
        // carries the bare code that it sends. The filters are copied exactly as the combos show
        // them.
        auto& n = gvb::ui::single<TfrmAnaAgeNew2>();
        n.xcod_agencia->setText(agencia + QLatin1Char(' ') + Tabla->text(QStringLiteral("cNombre"), row));
        n.setRange(fecha->Date(), fecha2->Date());
        n.xcod->setText(agencia);
        n.xgrupo->setText(xgrupo->currentText());
        n.xope->setText(xOpe->currentText());
        n.xprodu->setText(xProdu->currentText());
        n.xlimite->setText(xlimite->text());
        n.xorden->setText(xOrden->currentText());
        n.ShowModal();
    }
}

void TfrmAnaAgeNew::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    // The export title keeps its trailing blank.
    o.title = QStringLiteral("Rentabilidad x Agencia ");
    o.businessDate = data().SDate();
    o.headerLast = o.cellLast = -2;   // not the hidden, untitled last column
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
