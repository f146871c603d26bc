#pragma once
// ".:: Reporte Otros Sistemas ::.": the imported results of one other system over a span of days,
// summed per sub-bank: at the head office the first-level sub-banks, at a sub-bank console its own
// row, and for a system of the console's own bank the sub-banks right below it. A double click opens
// the sub-banks and agencies below a row (TfrmRotroSis2, one window per opening); the pop-up
// "Reporte x Fecha" the day rows of the selected code (TfrmRotrosis3). "Imprimir" prints the rows
// without filling the grid.
//
// The pieces every form of this report shares are here too: the six amount columns, filling them
// from a row (the sub-bank's or agency's gain is the profit less the bank's gain, rounded), and the
// six totals under the grid.
#include "othersys/SystemChoice.h"
#include "platform/Grid.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"

#include <QDate>

#include <array>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
namespace gvb::report {
class Report;
}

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
    QLabel* Label4 = nullptr;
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

class TfrmRotroSis : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRotroSis(QWidget* parent = nullptr);
    ~TfrmRotroSis() override;

    gvb::othersys::SystemChoice systems{this};
    gvb::othersys::sales::Totals sums;
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    void Limpiar() override;
    void Rellenar(const QString& mode) override;
    void TablaDblClick(int row);
    void ReportexFecha();
    QString statement() const;

    struct PrintTexts {
        gvb::rep::PrintHeader header;
        QString system;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

protected:
    void FormShow() override;
};

extern TfrmRotroSis* frmRotroSis;
