#pragma once
// The print-only forms over one day's rows of the settlement tables: the final tickets of agencies and
// of sub-banks (RPTVencidos.cpp, RPTVencidos_rece.cpp) and the collector's sheet of pending balances
// (RPTPendientes.cpp). The base holds "Fecha:", the sub-bank choice and, for the agencies' forms, the
// group and collector lists and the balance column with its sign (DayRows.h); "Reportes" checks the
// earliest date, runs the form's statement and hands its rows to the form's print ("No existen
// registros!!!" when there are none).
#include "accounts/DayRows.h"
#include "reports/PrintOnlyReport.h"
#include "reports/Selections.h"

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::report {
class DataSet;
class Report;
}

namespace gvb::acc {

class DayRowReport : public rep::PrintOnlyReport {
    Q_OBJECT
public:
    struct Spec {
        QString name, caption;
        bool filters = false;          // the group, collector and balance choices
        QString allItem;               // their "all" item: "TODOS" or "Todos"
        QString groupSeparator;        // between a group's code and its description
        QString collectorName;         // the collector list's control name
    };
    explicit DayRowReport(const Spec& spec, QWidget* parent = nullptr);

    QPushButton* xbr = nullptr;            // "Receptor:"
    QLineEdit* cLoteriar = nullptr;        // hidden: the sub-bank chosen ("Todos ", "code name")
    QComboBox* cGrupo = nullptr;           // "Grupo:" (with filters)
    QComboBox* collectors = nullptr;       // "Cobrador:" (with filters)
    QComboBox* montode = nullptr;          // "Monto Del :" (with filters)
    QRadioButton* rb1 = nullptr;           // "Todos"
    QRadioButton* rb2 = nullptr;           // "Solo Positivo"
    QRadioButton* rb3 = nullptr;           // "Solo Negativo"

    rep::ReceiverChoice receiver;

    QString statement() const override;    // the agencies' rows of the choices
    void xbrClick();
    Balance balance() const;
    Sign sign() const;

protected:
    void FormShow() override;
private:
    Spec spec_;
    std::optional<BalanceChoice> balance_;
};

// The final tickets, one band of fixed height per row with a rule under it: an agency's lines, or a
// sub-bank's with "Ganan/Perd.", every amount in the money format `mask`.
struct TicketPrint {
    bool subBanks = false;
    QString day, issued, time, user, collector, mask;
};
void buildTicketReport(report::Report& r, const TicketPrint& t);

}  // namespace gvb::acc
