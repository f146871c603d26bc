#pragma once
// ".:: Reporte Otros Sistemas ::.": the imported results of one other system over a span of days,
// summed per sub-bank: at the head office the first-level sub-banks, at a sub-bank console its own
// row, and for a system of the console's own bank the sub-banks right below it. A double click opens
// the sub-banks and agencies below a row (TfrmRotroSis2, one window per opening); the pop-up
// "Reporte x Fecha" the day rows of the selected code (TfrmRotrosis3). "Imprimir" prints the rows
// without filling the grid.
#include "othersys/OtherSales.h"
#include "othersys/SystemChoice.h"
#include "platform/Grid.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"

#include <QDate>

#include <array>

class QPushButton;
namespace gvb::report {
class Report;
}

class TfrmRotroSis : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRotroSis(QWidget* parent = nullptr);
    ~TfrmRotroSis() override;

    gvb::othersys::SystemChoice systems{this};
    gvb::othersys::sales::Totals sums;
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    void Limpiar() override;
    void Rellenar(const QString& mode) override;
    void TablaDblClick(int row);
    void ReportexFecha();
    QString statement() const;

    struct PrintTexts {
        gvb::rep::PrintHeader header;
        QString system;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

protected:
    void FormShow() override;
};

extern TfrmRotroSis* frmRotroSis;
