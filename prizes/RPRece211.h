#pragma once
// ".:: Reporte Ganadores ::.": every winning line of one agency of one sub-bank over a range,
// optionally only lotteries or only figures, with the totals played and won. Opened from the sales
// drill-down on an agency's row; a double click opens the ticket detail without annulment.
//
// Inputs, set before ShowModal: codAgencia the agency's code, nombreAgencia its name, fecha and fecha2 the
// range as dd/mm/yyyy, reso (hidden) the agency's sub-bank, and the sales kind xvm; another
// subsystem sets them all through gvb::rep::openWith(kAgencyWinnersClass, AgencyRangeInput). The
// form builds its lottery condition from that kind itself.
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;

class TfrmRPRece211 : public gvb::rep::ReportForm, public gvb::rep::InputTarget<gvb::rep::AgencyRangeInput> {
    Q_OBJECT
    Q_PROPERTY(int xvm READ xvmValue WRITE setXvmValue)
public:
    explicit TfrmRPRece211(QWidget* parent = nullptr);
    ~TfrmRPRece211() override;

    QLabel* codAgencia = nullptr;      // the agency's code
    QLabel* nombreAgencia = nullptr;   // its name
    QLabel* fechaTexto = nullptr;    // objectName "fecha"
    QLabel* fecha2Texto = nullptr;   // objectName "fecha2"
    QLabel* reso = nullptr;
    QLabel* xb = nullptr;            // sum played
    QLabel* xn = nullptr;            // sum won
    QPushButton* cmdReporte = nullptr;   // hidden: this list does not print
    QPushButton* cmdCerrar = nullptr;
    gvb::rep::SalesKind xvm = gvb::rep::SalesKind::All;

    void setInput(const gvb::rep::AgencyRangeInput& in) override;
    int xvmValue() const { return static_cast<int>(xvm); }
    // An unknown value is a program error: std::logic_error.
    void setXvmValue(int kind);
    void Rellenar(const QString&) override {}
    void TablaCellDblClick(int row);
    // The winning lines of one agency of one sub-bank over the range, of the sales kind and of the
    // lotteries the signed-in user may see.
    static QString statement(const TfrmData& d, const QString& bank, const QString& agency, const QDate& from,
                             const QDate& to, gvb::rep::SalesKind kind);
    // The same for the header's agency, range and sub-bank and the sales kind.
    QString statement() const;

protected:
    void FormShow() override;

private:
    void closeSoon();   // closes once the modal loop runs (nothing to list in FormShow)
};
extern TfrmRPRece211* frmRPRece211;
