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
    // The agency's tickets annulled over the range (`from` and `to` already quoted), each once; those
    // annulled for nothing (amount 0) are left out.
    static QString statement(const TfrmData& d, const QString& agency, const QString& from, const QString& to);
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmVentasGene11A* frmVentasGene11A;
