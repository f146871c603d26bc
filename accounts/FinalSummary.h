#pragma once
// The final summaries of sales and balances over a range of day rows, written once for the agencies'
// form (Resumenfinal.cpp, over historico_pendiente) and the sub-banks' (Resumenfinal_rece.cpp, over
// historico_pendiente_rec): the statements, the print, and the form base with the sub-bank choice,
// the range, the grouping radios and "Reportes". Both only print.
#include "reports/PrintOnlyReport.h"
#include "reports/Selections.h"

#include <QDate>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::report {
class Report;
}

namespace gvb::acc {

// "Fecha": one line per day; otherwise one line per agency (or sub-bank).
enum class SummaryGrouping { Fecha, Codigo };

// What a summary's statement is built from; an empty code means all.
struct SummaryFilter {
    SummaryGrouping grouping = SummaryGrouping::Codigo;
    QString receiver;   // one sub-bank's code
    QString agency;     // one agency's code (agencies' summary, by day only)
    QDate from, to;
};
// The agencies' day rows summed by day or by agency; the agency enters only by day.
QString agencySummaryStatement(const TfrmData& d, const SummaryFilter& f);
// The sub-banks' day rows summed by day or by sub-bank.
QString subBankSummaryStatement(const TfrmData& d, const SummaryFilter& f);

// The texts of a summary's print beside its rows.
struct SummaryPrint {
    bool subBanks = false;      // the sub-banks' summary
    SummaryGrouping grouping = SummaryGrouping::Codigo;
    QString bankName, receiver, agency, issued, time, user, from, to;
    QString mask;               // the money format, `formato`
    // The agencies' summary prints the totals of "Pendiente" and "Saldo Final" only for every agency.
    bool balanceTotals = true;
};
void buildSummaryReport(report::Report& r, const SummaryPrint& p);

// The form base: "Receptor:", "Desde:", "Hasta:", "Agrupado por :" with "Fecha" and a second radio,
// "Reportes" ("No existen Datos!!!" without rows) and "Cerrar". A form adds its own rows between the
// sub-bank and the dates.
class FinalSummaryForm : public rep::PrintOnlyReport {
    Q_OBJECT
public:
    struct Spec {
        QString name, caption, secondRadio;   // "Agencia" or "Receptor"
        int dx = 30, dy = 80;                 // where the sub-bank picker opens
    };
    explicit FinalSummaryForm(const Spec& spec, QWidget* parent = nullptr);

    QPushButton* xbr = nullptr;          // "Receptor:"
    QLineEdit* cLoteriar = nullptr;      // hidden: the sub-bank chosen ("Todos ", "code name")
    QRadioButton* rb1 = nullptr;         // "Fecha"
    QRadioButton* rb2 = nullptr;         // "Agencia" / "Receptor"

    rep::ReceiverChoice receiver;

    SummaryGrouping grouping() const;
    void xbrClick();

protected:
    // Lays the form out with the rows a form adds after "Receptor:" (caption and control).
    void layOutRows(const std::vector<std::pair<QString, QWidget*>>& extra);
    virtual SummaryPrint printTexts(const QString& time) const;
    void print(const report::DataSet& rows, const QString& time) override;
};

}  // namespace gvb::acc
