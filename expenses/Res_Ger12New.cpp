/*
 * Lists a bank's general expenses over a date range grouped by currency, with each currency's sum
 * and count and a grand total beneath. setInput stores the bank, kept only as xban's text, and the
 * range, and FormShow builds its query from those, so setInput must come first. A double click
 * opens the shared expense summary window fixed on the range and the chosen currency.
 */
#include "expenses/Res_Ger12New.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "expenses/ReporteGas.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Cleared by the destructor only while it still points at the instance being destroyed.
TfrmRes_Ger12New* frmRes_Ger12New = nullptr;

using gvb::ui::ColumnKind;

TfrmRes_Ger12New::TfrmRes_Ger12New(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRes_Ger12New"));
    setCaption(QStringLiteral(".:: Gastos Generales X  Moneda ::."));
    resize(460, 360);
    xban = named(new QLabel(this), QStringLiteral("xban"));
    xfe1 = named(new QLabel(this), QStringLiteral("xfe1"));
    xfe2 = named(new QLabel(this), QStringLiteral("xfe2"));
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Receptor :"), xban);
    head->addRow(QStringLiteral("Desde :"), xfe1);
    head->addRow(QStringLiteral("Hasta :"), xfe2);
    Tabla2 = named(new gvb::ui::Grid(this), QStringLiteral("Tabla2"));
    Tabla2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column names match the aliases of the FormShow query: moneda, monto and cant.
    Tabla2->SetColumns({
        {"moneda", "Moneda", ColumnKind::Text, 80},
        {"monto", "Monto", ColumnKind::Money, 120},
        {"cant", "Cantidad", ColumnKind::Integer, 80},
    });
    on(Tabla2, &gvb::ui::Grid::CellDblClick, [this](int, int row) { Tabla2DblClick(row); });
    totalGastos = named(new QLabel(this), QStringLiteral("totalGastos"));
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total:"), this));
    foot->addWidget(totalGastos);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(Tabla2, 1);
    outer->addLayout(foot);
}

TfrmRes_Ger12New::~TfrmRes_Ger12New() {
    if (frmRes_Ger12New == this) frmRes_Ger12New = nullptr;
}

// The bank code is kept only as xban's text; FormShow reads it back for the query.
void TfrmRes_Ger12New::setInput(const QString& bank, const QDate& from, const QDate& to) {
    xban->setText(bank);
    from_ = from;
    to_ = to;
    xfe1->setText(gvb::rep::shortDate(from));
    xfe2->setText(gvb::rep::shortDate(to));
}

void TfrmRes_Ger12New::FormShow() {
    TfrmData& d = data();
    // Cleared first, so a failed read leaves an empty list and no total.
    Tabla2->ClearRows();
    totalGastos->clear();
    // Both dates pass through shortDate and then lafecha before quoting; the query takes fecha
    // from the first day to the last, both included.
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("SELECT exjs(gasto_data,") + d.Q("moneda") + QStringLiteral(") moneda, SUM(monto) monto, COUNT(*) cant FROM gastosgene where fecha>=") +
            d.Q(TfrmData::lafecha(gvb::rep::shortDate(from_))) + QStringLiteral(" and fecha<=") +
            d.Q(TfrmData::lafecha(gvb::rep::shortDate(to_))) + QStringLiteral(" and codigo_ban=") + d.Q(xban->text()) +
            QStringLiteral(" GROUP BY moneda"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // The total adds every currency together, as the list shows them.
    gvb::Decimal total;
    gvb::Query& q = *r.query();
    // The lambda only keeps the running total: 100 in one currency and 50 in another show 150.
    gvb::fillGrid(*Tabla2, q, [&](int) { total += q.FieldByName(QStringLiteral("monto")).AsDecimal(); });
    totalGastos->setText(gvb::rep::money(total));
}

void TfrmRes_Ger12New::Tabla2DblClick(int row) {
    if (row < 0 || row >= Tabla2->RowCount()) return;
    // The summary fixed on the range and the row's currency; an empty currency opens it free.
    auto& s = gvb::ui::single<TfrmReporteGas>();
    // The shared summary window is reused, so its dates and currency are set every time before
    // ShowModal.
    s.fecha->setDate(from_);
    s.fecha2->setDate(to_);
    s.monedaFija->setText(Tabla2->text(QStringLiteral("moneda"), row));
    s.ShowModal();
}
