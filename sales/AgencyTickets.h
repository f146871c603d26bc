#pragma once
// What the lists of one agency's tickets over a range share (the tickets, the annulled tickets and
// the general list of tickets): the header with the agency, the range and the receiver, the dates
// of the statement, the totals row, the buttons and the drill into the ticket detail.
//
// The opener sets the header through setInput (or each label by name): merata2 the agency's code,
// agenciaNombre its name, fecha and fecha2 the range as dd/mm/yyyy, reso the receiver printed. The
// statements cut 'yyyy-mm-dd' out of the date labels, so what the header shows is what is listed.
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <initializer_list>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace gvb::sales {

class AgencyTicketsForm : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit AgencyTicketsForm(QWidget* parent = nullptr);

    QLabel* merata2 = nullptr;
    QLabel* agenciaNombre = nullptr;
    QLabel* fechaTexto = nullptr;    // objectName "fecha"
    QLabel* fecha2Texto = nullptr;   // objectName "fecha2"
    QLabel* reso = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* cmdCerrar = nullptr;

    void setInput(const gvb::rep::AgencyRangeInput& in);
    void Rellenar(const QString&) override {}

protected:
    // Lays out the header, the grid (already made, as Tabla) and the totals row with `totalsRow`
    // (labels the form made), then the buttons.
    void layOut(QHBoxLayout* totalsRow);
    // Lays out the form with the totals row the lists show: "Totales :" and a label of each name, in
    // order, bound to the running totals 0, 1, ... Returns the labels in that order.
    std::vector<QLabel*> layOutWithTotals(std::initializer_list<const char*> names);
    // The first and last day as quoted 'yyyy-mm-dd' (characters 7-10, 4-5 and 1-2 of the labels).
    QString from() const;
    QString to() const;
    // The range of the labels as dates for a print header (invalid when a label holds no date).
    QDate fromDate() const;
    QDate toDate() const;
    // The print's page header: `title`, the session's texts, the range, the receiver and the agency.
    rep::PrintHeader printHeader(const TfrmData& d, const QString& title) const;
    // Closes the form once its modal loop runs (a form finding nothing to list in FormShow).
    void closeSoon();
    // The money columns take the console's money format (formato is known once signed in).
    void formatMoney(const QStringList& columns);
    // The ticket detail of a row: the agency of the header, the row's "Fecha" and "Ticket" cells.
    void openDetail(int row, const std::optional<QString>& bandera);
};

// 'yyyy-mm-dd' cut out of a dd/mm/yyyy text, as the statements of these lists write their days.
using gvb::rep::isoOfShortDate;

}  // namespace gvb::sales
