#pragma once
// ".:: Ventas x Agencia ::.": every ticket of one agency over a range, with its state and its
// summed prize; prints "Ventas x Taquilla " and drills into the ticket detail offering annulment.
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "sales/AgencyTickets.h"

class QLabel;

class TfrmVentasGene11T : public gvb::sales::AgencyTicketsForm {
    Q_OBJECT
public:
    explicit TfrmVentasGene11T(QWidget* parent = nullptr);
    ~TfrmVentasGene11T() override;

    QLabel* xb = nullptr;   // sum of the amounts
    QLabel* xn = nullptr;   // sum of the prizes

    void Rellenar(const QString& mode) override;
    // The print: `h` is the page header with its title, range and filters.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask);
    void TablaCellDblClick(int row);
    // The statement the form runs for its header (also what the general list of tickets runs).
    static QString statement(const TfrmData& d, const QString& agency, const QString& from, const QString& to);

protected:
    void FormShow() override;
};
extern TfrmVentasGene11T* frmVentasGene11T;
