#pragma once
// The expenses of a period in one currency, as the list ("Gastos Varios") and the conciliation show
// them: dates and currency, the grid with its count and sum, the printed list and the workbook. A form
// derives from it, adds its own filters, columns and buttons, and may narrow the list to a state.
#include "reports/ReportForm.h"

#include "platform/Grid.h"

#include <QDate>

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;

namespace gvb {
class Query;
class SliceFill;
namespace report {
class Report;
}
namespace ui {
class ButtonRow;
}
}  // namespace gvb

namespace gvb::expenses {

class PeriodList : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    struct Spec {
        QString boxTitle;                          // the filters' frame ("" for none)
        QString printTitle;                        // first line of the printed list
        bool printsBankName = false;               // the bank's name under the title
        int conceptChars = 0;                      // the concept's name cut to this on paper; 0 whole
        QString exportTitle;                       // the workbook's title, before the business date
        std::vector<gvb::ui::GridColumn> extraColumns;   // after the hidden "aa"
    };
    PeriodList(QWidget* parent, Spec spec);

    QGroupBox* box = nullptr;
    QHBoxLayout* filters = nullptr;    // "Desde:", "Hasta:", "Moneda:"; a form adds its own after them
    QComboBox* xmoneda = nullptr;      // "BS", "COP", "USD", "BRL"
    QLabel* tgastos = nullptr;         // "Total Gastos:" the count
    QLabel* totalGastos = nullptr;     // "Total....:" the sum

    // "Procesar": the earliest-date refusal, then one row per expense with the count and the sum;
    // the rows go into the grid in slices (the count once the last is in).
    void Rellenar(const QString& mode) override;
    // The rows of the last "Procesar" are still going into the grid.
    bool filling() const;
    // "Reportes": the server's time, the rows of the current filters and their preview, whose
    // summary counts and adds the rows it prints.
    void printList();
    // "Exportar a Excel": every column, A2:C as text, "Monto" without its thousands separators.
    void exportList();

    // What the list shows: the bank's expenses of the period in one currency, of one state ("" for
    // every state).
    struct Filter {
        QString bank;
        QDate from, to;
        QString currency, state;
    };
    static QString statement(const TfrmData& d, const Filter& f);

    struct PrintTexts {
        QString bankName, time, from, to, currency;
    };
    static void buildReport(gvb::report::Report& r, const Spec& spec, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;
    // The filters, the grid, the totals and the buttons, top to bottom.
    void layOut(gvb::ui::ButtonRow& buttons);
    // The state the form narrows the list to ("" for every state).
    virtual QString state() { return {}; }
    // Cells of the form's own columns, on the query's row.
    virtual void fillExtra(gvb::Query&, int) {}
    Filter filter();

    // Empties the grid, stopping a fill under way first.
    void clearList();

private:
    Spec spec_;
    std::shared_ptr<gvb::SliceFill> fill_;
};

}  // namespace gvb::expenses
