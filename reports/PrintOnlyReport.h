#pragma once
// The base of the report forms that only print (no grid): "Reportes" checks the earliest date, runs
// the form's statement on the query thread (gvb::selectLong: the window keeps painting under
// "Consultando...") and hands its rows and the server's clock to the form's print; a statement that
// fails shows its failure, only an empty one the form's "no rows" text. The form lays its controls
// out above "Reportes" and "Cerrar".
#include "reports/ReportForm.h"

class QLayout;
class QPushButton;

namespace gvb::report {
class DataSet;
}

namespace gvb::rep {

class PrintOnlyReport : public ReportForm {
    Q_OBJECT
public:
    PrintOnlyReport(const QString& noRows, QWidget* parent = nullptr);

    QPushButton* cmdReporte = nullptr;   // "Reportes"
    QPushButton* cmdCerrar = nullptr;

    virtual QString statement() const = 0;
    void Rellenar(const QString& mode) override;

protected:
    void layOut(QLayout* controls);
    virtual void print(const report::DataSet& rows, const QString& time) = 0;

private:
    QString noRows_;
};

}  // namespace gvb::rep
