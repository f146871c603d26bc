#pragma once
// ".:: Ventas x Taquillas Anuladas ::.": the annulled tickets (of some amount) of one agency over a
// range; prints "Ventas x Taquilla Anulada" and drills into the ticket detail.
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "sales/AgencyTickets.h"

class QLabel;

class TfrmVentasGene11A : public gvb::sales::AgencyTicketsForm {
    Q_OBJECT
public:
    explicit TfrmVentasGene11A(QWidget* parent = nullptr);
    ~TfrmVentasGene11A() override;

    QLabel* xb = nullptr;   // sum of the amounts

    void Rellenar(const QString& mode) override;
    // The print: `h` is the page header with its title, range and filters.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask);
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmVentasGene11A* frmVentasGene11A;
