#pragma once
// ".:: Reporte General de Tickets ::.": every ticket of one agency over a range with its stored
// annulment flag and its summed prize, opened from the sales drill-down on an agency's row. It
// does not print; a double click opens the ticket detail.
#include "sales/AgencyTickets.h"

class QLabel;

class TfrmRPRece211T : public gvb::sales::AgencyTicketsForm {
    Q_OBJECT
public:
    explicit TfrmRPRece211T(QWidget* parent = nullptr);
    ~TfrmRPRece211T() override;

    QLabel* xb = nullptr;   // sum of the amounts
    QLabel* xn = nullptr;   // sum of the prizes
    // The drill-down's sales kind, handed on with the rest of its input; this list shows every
    // ticket whatever it holds.
    gvb::rep::SalesKind xvm = gvb::rep::SalesKind::All;

    void setInput(const gvb::rep::AgencyRangeInput& in);
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmRPRece211T* frmRPRece211T;
