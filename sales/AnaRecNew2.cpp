/*
 * Shows sales, prizes and share for 4-, 3- and 2-figure plays per operator and product, or per
 * product and lottery. The opener fills the hidden and visible labels (range, sub-bank, operator,
 * product, report kind in xorden, level in sigue) before showing the form. Showing it sends them
 * at once to bl_analisis_rentabilidad as a compact JSON document. The grid shows amounts rounded,
 * and the six totals add the raw amounts. At level "0", a double click on column 1 opens a nested
 * instance at level "1" grouped by lotteries; that instance does not drill further.
 */
#include "sales/AnaRecNew2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/JsonText.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/GridTools.h"
#include "reports/ReportSql.h"
#include "sales/AnaRecNew.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmAnaRecNew2* frmAnaRecNew2 = nullptr;

namespace {
const QString kAnaRecNew2Money = QStringLiteral("#,##0.00");
const QString kAnaRecNew2Share = QStringLiteral("#,##0");
// The amounts in their grid order, each with the total it adds to.
const QStringList kAnaRecNew2Amounts{QStringLiteral("v4"), QStringLiteral("p4"), QStringLiteral("v3"),
                                     QStringLiteral("p3"), QStringLiteral("v2"), QStringLiteral("p2")};
// The share columns are shown per row only; none of them feeds a total.
const QStringList kAnaRecNew2Shares{QStringLiteral("por4"), QStringLiteral("por3"), QStringLiteral("por2")};
}  // namespace

TfrmAnaRecNew2::TfrmAnaRecNew2(QWidget* parent) : ReportForm(parent) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad x Tipo de Jugada ::. "));
    resize(1000, 560);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    xfe = label("xfe");
    xfe2 = label("xfe2");
    xrece = label("xrece");
    xope = label("xope");
    xpro = label("xpro");
    xorden = label("xorden");
    sigue = label("sigue");
    // xorden carries the report kind (kProductos or kLoterias) and sigue the level; both feed the
    // query, the drill and the export, but are never shown.
    xorden->hide();
    sigue->hide();
    pp = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp1"));
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    // Each figure count has sales, prizes and share, in that order, from 4 down to 2.
    Tabla->SetColumns({{"c0", "Operadora", ColumnKind::Text, 120},
                       {"c1", "Producto", ColumnKind::Text, 150},
                       {"v4", "Vtas. 4cf", ColumnKind::Money, 90, kAnaRecNew2Money},
                       {"p4", "Premios 4cf", ColumnKind::Money, 90, kAnaRecNew2Money},
                       {"por4", " % 4cf", ColumnKind::Number, 50, kAnaRecNew2Share},
                       {"v3", "Vtas. 3cf", ColumnKind::Money, 90, kAnaRecNew2Money},
                       {"p3", "Premios 3cf", ColumnKind::Money, 90, kAnaRecNew2Money},
                       {"por3", " % 3cf", ColumnKind::Number, 50, kAnaRecNew2Share},
                       {"v2", "Vtas. 2cf", ColumnKind::Money, 90, kAnaRecNew2Money},
                       {"p2", "Premios 2cf", ColumnKind::Money, 90, kAnaRecNew2Money},
                       {"por2", " % 2cf", ColumnKind::Number, 50, kAnaRecNew2Share}});
    x1 = label("x1");
    x2 = label("x2");
    x3 = label("x3");
    x4 = label("x4");
    x5 = label("x5");
    x6 = label("x6");
    for (QLabel* x : {x1, x2, x3, x4, x5, x6}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Index i of kAnaRecNew2Amounts goes to label i+1: v4 to x1, p4 to x2, and so on down to p2 in
    // x6.
    totals.bind({x1, x2, x3, x4, x5, x6});

    auto* box = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    head->addWidget(xfe, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    head->addWidget(xfe2, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Receptor :"), this), 1, 0);
    head->addWidget(xrece, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Operadora : "), this), 2, 0);
    head->addWidget(xope, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Producto : "), this), 2, 2);
    head->addWidget(xpro, 2, 3);
    box->addLayout(head);
    auto* search = new QHBoxLayout;
    search->addWidget(pp1);
    search->addWidget(pp);
    search->addStretch(1);
    box->addLayout(search);
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {x1, x2, x3, x4, x5, x6}) foot->addWidget(x, 1);
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("c1")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("c0")}, gvb::rep::SearchTrigger::Change);
}

TfrmAnaRecNew2::~TfrmAnaRecNew2() {
    if (frmAnaRecNew2 == this) frmAnaRecNew2 = nullptr;
}

// The dates are kept for the query and for a nested level; the labels show only their short form.
void TfrmAnaRecNew2::setRange(const QDate& desde, const QDate& hasta) {
    desde_ = desde;
    hasta_ = hasta;
    xfe->setText(gvb::rep::shortDate(desde));
    xfe2->setText(gvb::rep::shortDate(hasta));
}

// Builds the procedure's input. Dates go as eight digits, year first, and tiprep is xorden's text.
// The bank, user and token are taken from the session data.
QString TfrmAnaRecNew2::documento() const {
    const TfrmData& d = data();
    return gvb::json::Writer(gvb::json::kCompact)
        .text(QStringLiteral("rec"), TfrmData::mino(xrece->text()))
        .text(QStringLiteral("f1"), desde_.toString(QStringLiteral("yyyyMMdd")))
        .text(QStringLiteral("f2"), hasta_.toString(QStringLiteral("yyyyMMdd")))
        .text(QStringLiteral("tiprep"), xorden->text())
        .text(QStringLiteral("operadora"), xope->text())
        .text(QStringLiteral("producto"), xpro->text())
        .text(QStringLiteral("ban"), gvb::identity::bank(d))
        .text(QStringLiteral("usu"), gvb::identity::cheuser(d))
        .text(QStringLiteral("tok"), gvb::identity::token(d))
        .document();
}

// There is no input of its own, so every showing queries straight away; the opener must set the
// labels before ShowModal.
void TfrmAnaRecNew2::FormShow() { Rellenar(gvb::rep::kList); }

void TfrmAnaRecNew2::Rellenar(const QString&) {
    TfrmData& d = data();
    // A new showing never keeps the figures of the last one.
    Limpiar();
    pp->clear();
    pp1->clear();
    // The report kind picks both the headers and the result fields for the first two columns.
    const bool lotteries = xorden->text() == kLoterias;
    Tabla->Columns(QStringLiteral("c0")).setHeader(lotteries ? QStringLiteral("Producto") : QStringLiteral("Operadora"));
    Tabla->Columns(QStringLiteral("c1")).setHeader(lotteries ? QStringLiteral("Loteria") : QStringLiteral("Producto"));
    // The shared query is closed and emptied before the new statement, so no earlier SQL or result
    // set remains.
    d.Query->Close();
    d.Query->SQL.Clear();
    d.Query->SQL.Add(QStringLiteral("CALL bl_analisis_rentabilidad(:p_json)"));
    d.Query->setParam(QStringLiteral("p_json"), documento());
    gvb::Query* q = rows(d.run(gvb::Retry::Read, d.Query), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const QString field0 = lotteries ? QStringLiteral("producto") : QStringLiteral("operadora");
    // At the lottery level, the second column reads the field "lot".
    const QString field1 = lotteries ? QStringLiteral("lot") : QStringLiteral("producto");
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("c0"), row) = q->FieldByName(field0).AsString().toUpper();
        Tabla->Cells(QStringLiteral("c1"), row) = q->FieldByName(field1).AsString().toUpper();
        for (int i = 0; i < kAnaRecNew2Amounts.size(); ++i) {
            const gvb::Decimal amount = q->FieldByName(kAnaRecNew2Amounts[i]).AsDecimal();   // a null reads as 0
            // The cells show the rounded amount, while the totals add the unrounded one. So a
            // footer can differ slightly from the sum of the visible cells.
            Tabla->Cells(kAnaRecNew2Amounts[i], row) = gvb::RoundEuros(amount);
            totals.add(static_cast<std::size_t>(i), amount);   // the totals add the amounts as returned
        }
        for (const QString& share : kAnaRecNew2Shares)
            Tabla->Cells(share, row) = q->FieldByName(share).AsDecimal().toDouble();
    });
}

void TfrmAnaRecNew2::TablaCellDblClick(int col, int row) {
    // Only column 1 drills, and only from level "0"; the level "1" form sets sigue to "1", so it
    // stops there.
    if (col != 1 || sigue->text() != u"0" || row < 0 || row >= Tabla->RowCount()) return;
    // The second level: a window of its own over this one, owned by the profitability form, deleted
    // once it closes.
    QWidget* owner = frmAnaRecNew ? static_cast<QWidget*>(frmAnaRecNew) : static_cast<QWidget*>(this);
    // QPointer becomes null if the window is destroyed during the modal loop, so the delete below
    // then deletes nothing.
    QPointer<TfrmAnaRecNew2> level = new TfrmAnaRecNew2(owner);
    // The Dialog flag makes the child a window of its own instead of a widget inside its parent.
    level->setWindowFlags(level->windowFlags() | Qt::Dialog);
    level->setCaption(QStringLiteral(".:: Analisis Rentabilidad Receptor x Operadora ::."));
    level->setRange(desde_, hasta_);
    level->xrece->setText(xrece->text());
    // This row's first column becomes the operator and its second the product; the new level then
    // lists that product's lotteries.
    level->xope->setText(Tabla->text(QStringLiteral("c0"), row));
    level->xpro->setText(Tabla->text(QStringLiteral("c1"), row));
    level->xorden->setText(kLoterias);
    level->sigue->setText(QStringLiteral("1"));
    level->ShowModal();
    delete level.data();
}

void TfrmAnaRecNew2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Analisis Renta Vtas vs Premios Nivel ");
    // The level, "0" or "1", comes before the date in the export title.
    o.beforeDate = sigue->text() + QLatin1Char(' ');
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
