/*
 * Implements the shared pieces of the consolidated sales forms. request stamps a
 * ConsolidatedRequest with the console's identity, and ask serializes it, checks it by parsing,
 * binds it as :p_json and runs it as a read. kAmountFields fixes one order, so grid columns, row
 * values and total slots share the same index. Columns must be set before fillCodes, which writes
 * cells by field name. buildReport prints rounded lines but sums the amounts as returned.
 */
#include "othersys/Consolidada.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"

#include <functional>

using gvb::report::Row;

namespace {
// The mask of the grid's amount columns; the print takes its mask from the caller.
const QString kCodeMask = QStringLiteral("#,##0.00");
}

namespace gvb::cons {

json::ConsolidatedRequest request(const TfrmData& d, const QString& tiprep, const QString& rec, const QDate& f1,
                                  const QDate& f2) {
    json::ConsolidatedRequest r;
    r.rec = rec;
    r.f1 = f1;
    r.f2 = f2;
    r.tiprep = tiprep;
    r.ban = identity::bank(d);
    r.usu = identity::cheuser(d);
    r.tok = identity::token(d);
    return r;
}

// Only an exact "0" counts as a sub-bank; an empty or padded tipo gives 1.
int cualOf(const QString& tipo) { return tipo == kSubBank ? 0 : 1; }

std::optional<Outcome> ask(TfrmData& d, Query* q, const json::ConsolidatedRequest& r) {
    // Closing and clearing first keeps a previous statement from staying in front of the new call.
    q->Close();
    q->SQL.Clear();
    const QString document = json::consolidatedRequest(r);
    // The document is checked before it leaves: a malformed one stops here with the parser's error.
    const json::Reader parsed(document);
    if (!parsed.valid()) {
        ShowError(parsed.error());
        return std::nullopt;
    }
    q->SQL.Add(kCall);
    q->setParam(QStringLiteral("p_json"), document);
    return d.run(Retry::Read, q);
}

// headers.value gives an empty header for any index beyond the list, so fewer than six headers
// still yields six columns.
std::vector<ui::GridColumn> amountColumns(const QStringList& headers, const QString& mask) {
    std::vector<ui::GridColumn> out;
    for (int i = 0; i < kAmountFields.size(); ++i)
        out.emplace_back(kAmountFields[i], headers.value(i), ui::ColumnKind::Money, 100, mask);
    return out;
}

std::vector<Decimal> amountsOf(Query& q) {
    std::vector<Decimal> out;
    for (const QString& f : kAmountFields) out.push_back(q.FieldByName(f).AsDecimal());
    return out;
}

void setCodeColumns(ui::Grid& grid, const QString& nameHeader, const QStringList& amountHeaders) {
    std::vector<ui::GridColumn> columns{{"codigo", "Codigo", ui::ColumnKind::Text, 80},
                                        {"nombre", nameHeader, ui::ColumnKind::Text, 200}};
    for (auto& c : amountColumns(amountHeaders, kCodeMask)) columns.push_back(c);
    // Hidden column; it carries tipo for the forms that open the next level.
    columns.emplace_back("tipo", "xtipo", ui::ColumnKind::Text, 30, QString(), false);
    grid.SetColumns(columns);
}

void fillCodes(ui::Grid& grid, Query& q, rep::RunningTotals& totals, CodeCells cells) {
    static const QColor kSubBankCell(192, 220, 192);
    fillGrid(grid, q, [&](int row) {
        const QString tipo = q.FieldByName(QStringLiteral("tipo")).AsString();
        grid.Cells(QStringLiteral("codigo"), row) = q.FieldByName(QStringLiteral("codigo")).AsString().toUpper();
        grid.Cells(QStringLiteral("nombre"), row) = q.FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        const std::vector<Decimal> amounts = amountsOf(q);
        // i is also the totals slot and the position in kAmountFields: 1 is commission, 3 is
        // profit.
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            // Commission and profit count rounded in the totals; the grid shows them rounded on the top level.
            const bool rounded = i == 1 || i == 3;
            // Example: a commission of 10.456 shows rounded in Rounded mode and as returned in
            // AsReturned mode, yet both modes add the rounded value to the total.
            const Decimal shown = rounded && cells == CodeCells::Rounded ? RoundEuros(amounts[i]) : amounts[i];
            grid.Cells(kAmountFields[static_cast<int>(i)], row) = shown;
            totals.add(i, rounded ? RoundEuros(amounts[i]) : amounts[i]);
        }
        grid.Cells(QStringLiteral("tipo"), row) = tipo;
        if (cells == CodeCells::AsReturned)
            grid.Cells(QStringLiteral("codigo"), row).setColor(tipo == kSubBank ? kSubBankCell : QColor(Qt::white));
    });
}

// session is a copy; only this copy gets the title, dates and filter.
void buildReport(report::Report& r, rep::PrintHeader session, const QString& mask, const PrintTexts& t) {
    auto& h = session;
    h.title = QStringLiteral("Ventas Sistemas Consolidados");
    h.from = t.from;
    h.to = t.to;
    h.filters = {{QStringLiteral("Receptor:"), t.receptor}};
    r.page = {report::Paper::Letter, report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;
    rep::addPrintHeader(r, h);
    // Six amounts of 24 mm (a bold total of tens of millions), right-aligned under their headings.
    const double xs[] = {0, 18, 52, 76, 100, 124, 148, 172};
    const QString heads[] = {QStringLiteral("Codigo"),   t.nameHeader,               QStringLiteral("Ventas B."),
                             QStringLiteral("Comision"), QStringLiteral("Premios"),  QStringLiteral("Utilidad"),
                             QStringLiteral("Gan/Banca"), QStringLiteral("Gan/Rece")};
    auto& ch = r.columnHeader(6);
    for (int i = 0; i < 8; ++i) {
        // Each heading spans up to 1 mm before the next column, and the last one ends at 196.
        // Example: "Ventas B." starts at 52 with a width of 23.
        auto& l = ch.label(xs[i], 0, (i < 7 ? xs[i + 1] : 196) - xs[i] - 1, heads[i]).bold();
        if (i >= 2) l.right();
    }
    auto& dt = r.detail(5);
    dt.field(xs[0], 0, 17, QStringLiteral("codigo"));
    // Long names are cut to 22 characters to fit the 33 mm column.
    dt.field(xs[1], 0, 33, QStringLiteral("nombre")).maxChars(22);
    for (int i = 0; i < kAmountFields.size(); ++i) {
        const QString f = kAmountFields[i];
        // Lines print the rounded amount, while the summary sums the amounts as returned, so the
        // total can differ from the sum of the printed lines.
        auto& e = dt.computed(xs[i + 2], 0, 24,
                              [f](const Row& row) { return QVariant::fromValue(RoundEuros(row.number(f))); })
                      .mask(mask)
                      .right();
        if (i == 0) e.prefix(QStringLiteral("  "));
        // From profit onward (profit, bank gain, receiver gain) a negative line value prints red.
        if (i >= 3)
            e.colorIf([f](const Row& row) {
                return row.number(f) < Decimal() ? std::optional<report::Rgb>(report::kRed) : std::nullopt;
            });
    }
    auto& s = r.summary(6);
    s.label(xs[1], 0, 33, QStringLiteral("Totales:")).bold();
    for (int i = 0; i < kAmountFields.size(); ++i) {
        const QString f = kAmountFields[i];
        auto& e =
            s.sum(xs[i + 2], 0, 24, [f](const Row& row) { return QVariant::fromValue(row.number(f)); }).mask(mask).right();
        // In the totals only profit and bank gain turn red when negative.
        if (i == 3 || i == 4) e.redNegative();
    }
}

QString NombreMes(int month) {
    static const char* const names[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                        "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // Any month outside 1..12, zero included, gives an empty string.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

}  // namespace gvb::cons
