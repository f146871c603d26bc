#pragma once
// ".:: Premios Agencia ::.": the prize of each winning ticket of one agency on one day, with the
// day's total. The settlement sheets open it with gvb::rep::openWith(kAgencyPrizesClass,
// AgencyPrizesInput), which shows `codigo` as "code name" and `fecha` as dd/mm/yyyy; a double click
// opens the ticket detail.
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;

class TfrmRPA : public gvb::rep::ReportForm, public gvb::rep::InputTarget<gvb::rep::AgencyPrizesInput> {
    Q_OBJECT
public:
    explicit TfrmRPA(QWidget* parent = nullptr);
    ~TfrmRPA() override;

    QLabel* codigo = nullptr;
    QLabel* fechaTexto = nullptr;   // objectName "fecha"
    QLabel* total = nullptr;
    QPushButton* cmdReporte = nullptr;   // hidden: this list does not print
    QPushButton* cmdCerrar = nullptr;

    void setInput(const gvb::rep::AgencyPrizesInput& in) override;
    void Rellenar(const QString&) override {}
    void TablaCellDblClick(int row);
    // The prize of each winning ticket of the agency on the day (nro_ticket, valor).
    static QString statement(const TfrmData& d, const QString& agency, const QDate& day);

protected:
    void FormShow() override;
};
extern TfrmRPA* frmRPA;
