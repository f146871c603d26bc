#pragma once
// The rows of the accounts' summaries (the final summary by day, the management summaries): eight
// amounts per row, named as their statements name them (pendiente, brutas, por, premios, util_dia,
// ajustes, pagos, saldo), the cells of pending, day profit, adjustments, payments and balance red when
// below zero, and the totals under the grid with the adjustments and payments split into those above
// zero and the others.
//
//   Tabla->SetColumns(gvb::rep::balanceColumns({{"fecha", "Fecha", ColumnKind::Date, 80}}));
//   totals = new gvb::rep::BalanceTotals(this, true);   // with pending and balance totals
//   outer->addWidget(totals);
//   gvb::fillGrid(*Tabla, *q, [&](int row) { totals->add(*Tabla, row); });
//   totals->show();
#include "platform/Grid.h"
#include "platform/base/NumberMask.h"
#include "platform/base/ReportLayout.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;

namespace gvb::rep {

// The amounts in their order.
inline const std::array<QString, 8> kBalanceAmounts{QStringLiteral("pendiente"), QStringLiteral("brutas"),
                                                    QStringLiteral("por"),       QStringLiteral("premios"),
                                                    QStringLiteral("util_dia"),  QStringLiteral("ajustes"),
                                                    QStringLiteral("pagos"),     QStringLiteral("saldo")};

// The leading columns, then the eight amounts ("Pendiente", "V.Brutas", "Porcentaje", "Premios",
// "Util. Dia", "Ajustes", "Pagos", "Saldo"), then the trailing ones.
std::vector<ui::GridColumn> balanceColumns(std::vector<ui::GridColumn> leading,
                                           const std::vector<ui::GridColumn>& trailing = {});

// The totals panel: "Totales :" with xpe (when it has pending and balance), xb, xn, xpr, xu, xa, xpg
// and xs; "POSITIVOS..: " with xa_p and xp_p; "NEGATIVOS..:" with xa_n and xp_n.
class BalanceTotals : public QWidget {
    Q_OBJECT
public:
    BalanceTotals(QWidget* parent, bool pendingAndBalance);

    QLabel *xpe = nullptr, *xb = nullptr, *xn = nullptr, *xpr = nullptr, *xu = nullptr, *xa = nullptr,
           *xpg = nullptr, *xs = nullptr;
    QLabel *xa_p = nullptr, *xp_p = nullptr, *xa_n = nullptr, *xp_n = nullptr;

    // Sums to zero, every label blank.
    void clear();
    // Colours the row's red cells and adds its amounts: an adjustment or payment above zero to the
    // positives, any other to the negatives.
    void add(ui::Grid& grid, int row);
    // Writes the sums; pending and balance (on a panel that has them) as `pendingText` when one is
    // given (the day mode's "0").
    void show(const QString& pendingText = {});

    const Decimal& sum(const QString& amount) const;
    Decimal adjustmentsAbove, adjustmentsOther, paymentsAbove, paymentsOther;

    // Each total goes under its amount's column of the grid and follows it (ui::ColumnTotals); the
    // captions stand before them. stackBalanceForm does it for the forms it lays out.
    void placeUnder(ui::Grid& grid);

private:
    std::vector<QLabel*> captions_;
    std::array<Decimal, 8> sums_;
    bool pendingAndBalance_;
};

// The cells of these amounts are red when below zero.
// The balance forms' window: the head row, the grid taking the height, the totals panel (its totals
// under their columns) and the button row, one above the other.
void stackBalanceForm(QWidget* form, QLayout* head, QWidget* grid, QWidget* totals, QLayout* buttons);

bool redWhenNegative(const QString& amount);

// ---- their prints -----------------------------------------------------------------------------------
// The page header the accounts' summaries print (24 mm): the title, the bank line, "Fecha de emisión:",
// "Hora.:", "Pagina : ", "Receptor:" (when there is one), "Desde :", "Hasta:" and "Usuario :".
struct BalancePrintHeader {
    QString title, bank, issued, time, receiver, from, to, user;
};
void addBalancePrintHeader(report::Band& header, const BalancePrintHeader& h);
// Red where the row's amount is below zero, black otherwise.
report::ColorFn redBelowZero(const QString& column);
// "Positivos :" and "Negativos :" (red when asked), each 5 mm high from `y`: the sums of the
// adjustments and of the payments of zero or above, and of those below zero, at their columns.
void addSignSplit(report::Band& summary, double y, double xAjustes, double xPagos, double w, const QString& money,
                  bool negativesRed);

}  // namespace gvb::rep
