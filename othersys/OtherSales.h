#pragma once
// The pieces every window of the other systems' sales report shares (TfrmRotroSis and its sub-levels
// and day lists): the six amount columns, filling them from a row (the sub-bank's or agency's gain is
// the profit less the bank's gain, rounded), the six totals under the grid, and the layout of a
// sub-level window.
#include "platform/Grid.h"
#include "reports/ReportForm.h"

#include <QDate>

#include <array>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace gvb::othersys::sales {

// "Brutas", "Comision", "Premios", "Utilidad", "G.Banca", "G.Recepto" (brutas, netas, premios,
// utilidad, gan, grec), shown with "#,##0.00".
std::vector<gvb::ui::GridColumn> amountColumns();
// "Id_Cargo" and "Codigo 2" (idcargo, codo2).
std::vector<gvb::ui::GridColumn> chargeColumns();
// The columns of a window of days: "Fecha", the amounts and, when asked, the charge columns.
std::vector<gvb::ui::GridColumn> dayColumns(bool charges);

// The six totals after "Totales :", shown with "###,###,##0.00".
class Totals {
public:
    // The labels xb, xn, xp, xu, xg, xgr, each under its amount's column of the grid.
    void make(QWidget* parent, QLayout* into, gvb::ui::Grid& grid);
    void clear();
    // Adds a row's amounts (as the grid shows them) and writes the labels.
    void add(const std::array<gvb::Decimal, 6>& row);
    std::array<QLabel*, 6> labels{};

private:
    std::array<gvb::Decimal, 6> sums_{};
};

// The amounts of the query's row into the grid's row (premios or premio, as the statement names it),
// the gain computed; they are added to `totals`.
void fillAmounts(gvb::ui::Grid& grid, int row, gvb::Query& q, Totals& totals);

// The window's layout: the code, the name and the two days on top, the grid, the totals, and
// "Imprimir" (which does nothing in these windows: shown disabled) and "Cerrar".
struct LevelWindow {
    QLabel* merata2 = nullptr;
    QLabel* nombre = nullptr;
    QLabel* fecha = nullptr;
    QLabel* fecha2 = nullptr;
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdCerrar = nullptr;
    Totals totals;
    QVBoxLayout* outer = nullptr;
    void make(TForm* form, const std::vector<gvb::ui::GridColumn>& columns);
    // The code, the name and the two days on top.
    void setHeader(const QString& code, const QString& name, const QDate& from, const QDate& to);
    // Empties the grid and runs the statement: its rows, or nullptr after showing its failure.
    gvb::Query* read(TfrmData& d, const QString& sql);
};

}  // namespace gvb::othersys::sales
