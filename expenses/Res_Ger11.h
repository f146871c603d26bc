#pragma once
// ".:: Resumen Gerencial Especifico ::.": one sub-bank's level over a range: the sub-banks right below
// it (tipo 1, their code cell green) and its own agencies (tipo 2), with the figures of the management
// summary. A new window for every drill; an empty level says so and closes itself. A row drills into
// its final summary by day, a sub-bank's row also into its own level ("Sub-Niveles").
#include "reports/ReportForm.h"

class QAction;
class QLabel;
class QPushButton;

namespace gvb::rep {
class BalanceTotals;
}
namespace gvb::report {
class Report;
}

// What the management summary, or a specific summary, hands the level it opens.
struct ManagementLevelInput {
    QString merata2;   // the sub-bank
    QString nombre;    // its name
    QDate fecha, fecha2;
};

class TfrmRES_GER11 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRES_GER11(QWidget* parent = nullptr);
    ~TfrmRES_GER11() override;

    QLabel* merata2 = nullptr;
    QLabel* nombre = nullptr;
    QLabel* xfecha = nullptr;    // "Desde :"
    QLabel* xfecha2 = nullptr;   // "Hasta :"
    gvb::rep::BalanceTotals* totales = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* BitBtn1 = nullptr;      // "Exportar"
    QPushButton* cmdCerrar = nullptr;
    QAction* apar1 = nullptr;            // "Sub-Niveles"

    void setInput(const ManagementLevelInput& input);
    void Rellenar(const QString& mode) override;
    void TablaDblClick(int row);
    void apar1Click();
    void cmdReporteClick();
    void BitBtn1Click();

    struct PrintTexts {
        QString bank, issued, time, receiver, from, to, user;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;

private:
    QString statement();
    ManagementLevelInput in_;
};

extern TfrmRES_GER11* frmRES_GER11;
