#pragma once
// ".:: Premios Agencia ::.": the prize of each winning ticket of one agency on one day, with the
// day's total. The daily settlement sheet sets `codigo` ("code name") and `fecha` (dd/mm/yyyy)
// before it shows the form; a double click opens the ticket detail.
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;

class TfrmRPA : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPA(QWidget* parent = nullptr);
    ~TfrmRPA() override;

    QLabel* codigo = nullptr;
    QLabel* fechaTexto = nullptr;   // objectName "fecha"
    QLabel* tota2 = nullptr;
    QPushButton* cmdReporte = nullptr;   // hidden: this list does not print
    QPushButton* cmdCerrar = nullptr;

    void Rellenar(const QString&) override {}
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmRPA* frmRPA;
