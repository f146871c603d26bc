/*
 * Builds the shared pieces of the other systems' sales windows. dayColumns puts the amount columns
 * after "Fecha" and can append the charge columns. Totals::make creates the six labels, and only
 * then may clear or add be called, since both write through those labels. fillAmounts reads one
 * query row, derives the sixth amount, writes the cells and passes the row to Totals.
 * LevelWindow::make lays a form out around one grid, and read refills that grid from a statement.
 */
#include "othersys/OtherSales.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/base/NumberMask.h"
#include "platform/base/QtDecimal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;
using gvb::ui::named;

namespace gvb::othersys::sales {

namespace {
// Cells use the short mask; the totals use a wider grouping so that large sums stay readable.
const QString kGridMask = QStringLiteral("#,##0.00");
const QString kTotalsMask = QStringLiteral("###,###,##0.00");
}  // namespace

std::vector<gvb::ui::GridColumn> amountColumns() {
    return {{QStringLiteral("brutas"), QStringLiteral("Brutas"), ColumnKind::Money, 90, kGridMask},
            {QStringLiteral("netas"), QStringLiteral("Comision"), ColumnKind::Money, 90, kGridMask},
            {QStringLiteral("premios"), QStringLiteral("Premios"), ColumnKind::Money, 90, kGridMask},
            {QStringLiteral("utilidad"), QStringLiteral("Utilidad"), ColumnKind::Money, 90, kGridMask},
            {QStringLiteral("gan"), QStringLiteral("G.Banca"), ColumnKind::Money, 90, kGridMask},
            {QStringLiteral("grec"), QStringLiteral("G.Recepto"), ColumnKind::Money, 90, kGridMask}};
}

std::vector<gvb::ui::GridColumn> chargeColumns() {
    return {{QStringLiteral("idcargo"), QStringLiteral("Id_Cargo"), ColumnKind::Text, 70},
            {QStringLiteral("codo2"), QStringLiteral("Codigo 2"), ColumnKind::Text, 90}};
}

std::vector<gvb::ui::GridColumn> dayColumns(bool charges) {
    std::vector<gvb::ui::GridColumn> cols{{QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Text, 90}};
    // Totals::make and fillAmounts both index the amounts 0..5 in this same order, so reordering
    // this list moves labels and cells out of step.
    for (auto& c : amountColumns()) cols.push_back(c);
    if (charges)
        for (auto& c : chargeColumns()) cols.push_back(c);
    return cols;
}

void Totals::make(QWidget* parent, QLayout* into, gvb::ui::Grid& grid) {
    auto* row = new gvb::ui::ColumnTotals(&grid, parent);   // each total under its amount's column
    row->caption(0, new QLabel(QStringLiteral("Totales :")));
    // Each name pairs with amounts[i], so label i is placed under the column of the same position.
    const char* names[] = {"xb", "xn", "xp", "xu", "xg", "xgr"};
    const auto amounts = amountColumns();
    for (int i = 0; i < 6; ++i) {
        labels[i] = named(new QLabel, QString::fromLatin1(names[i]));
        row->place(0, amounts[i].name, labels[i]);
    }
    into->addWidget(row);
}

void Totals::clear() {
    // Resetting the sums makes the next add start from zero; the labels stay blank until then.
    sums_ = {};
    for (QLabel* l : labels) l->clear();
}

void Totals::add(const std::array<gvb::Decimal, 6>& row) {
    for (int i = 0; i < 6; ++i) {
        sums_[i] += row[i];
        // The label shows the running sum, not the row's value. Every add rewrites all six labels.
        labels[i]->setText(QString::fromStdString(gvb::formatFloat(kTotalsMask.toStdString(), sums_[i])));
    }
}

void fillAmounts(gvb::ui::Grid& grid, int row, gvb::Query& q, Totals& totals) {
    // When the statement names the column "premio" instead of "premios", that field is read; both
    // land in the "premios" cell.
    const QString prizes = q.hasField(QStringLiteral("premios")) ? QStringLiteral("premios") : QStringLiteral("premio");
    std::array<gvb::Decimal, 6> a{q.FieldByName("brutas").AsDecimal(), q.FieldByName("netas").AsDecimal(),
                                  q.FieldByName(prizes).AsDecimal(), q.FieldByName("utilidad").AsDecimal(),
                                  q.FieldByName("gan").AsDecimal(), {}};
    // The receiver's gain is profit less the bank's gain, rounded: utilidad 150.00 and gan 100.00
    // give grec 50.00. The rounded value is what the totals add.
    a[5] = gvb::RoundEuros(a[3] - a[4]);
    const char* cols[] = {"brutas", "netas", "premios", "utilidad", "gan", "grec"};
    // This order must match both the array above and the names from amountColumns.
    for (int i = 0; i < 6; ++i) grid.Cells(QString::fromLatin1(cols[i]), row) = a[i];
    totals.add(a);
}

void LevelWindow::make(TForm* form, const std::vector<gvb::ui::GridColumn>& columns) {
    merata2 = named(new QLabel(form), QStringLiteral("merata2"));
    nombre = named(new QLabel(form), QStringLiteral("nombre"));
    fecha = named(new QLabel(form), QStringLiteral("fecha"));
    fecha2 = named(new QLabel(form), QStringLiteral("fecha2"));
    auto* top = new QHBoxLayout;
    for (QLabel* l : {merata2, nombre}) top->addWidget(l);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Desde :"), form));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), form));
    top->addWidget(fecha2);
    Tabla = named(new gvb::ui::Grid(form), QStringLiteral("Tabla"));
    Tabla->SetColumns(columns);
    auto* foot = new QHBoxLayout;
    totals.make(form, foot, *Tabla);
    gvb::ui::ButtonRow buttons(form);
    // The button has an empty action and is disabled, so clicking it does nothing.
    cmdImprimir = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdImprimir"), [] {});
    cmdImprimir->setEnabled(false);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [form] { form->Close(); });
    outer = new QVBoxLayout(form);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());
}

void LevelWindow::setHeader(const QString& code, const QString& name, const QDate& from, const QDate& to) {
    merata2->setText(code);
    nombre->setText(name);
    fecha->setText(gvb::rep::shortDate(from));
    fecha2->setText(gvb::rep::shortDate(to));
}

gvb::Query* LevelWindow::read(TfrmData& d, const QString& sql) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, sql);
    // The grid is emptied before the outcome is checked, so a failed read leaves an empty grid
    // rather than stale rows.
    Tabla->ClearRows();
    if (!r) {
        gvb::showFailure(r);
        // The failure has already been shown, so callers only need to stop when they get null.
        return nullptr;
    }
    return r.query();
}

}  // namespace gvb::othersys::sales
