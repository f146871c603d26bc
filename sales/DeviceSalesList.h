#pragma once
// What the sales by computer (TfrmCuapc) and the sales by sales device (Tfrmcuamaqui) share: the
// registered devices of the agencies with their agency's gross sales over a period
// (historico_ganancias), for every sub-bank or one; the count under the grid, the sales total of the
// last run kept for the print, the print in the chosen order (after which the form closes) and the
// export. Each form gives its statements, its columns and its texts.
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QDate>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::report {
class Report;
}

namespace gvb::sales {

struct DeviceListTexts {
    QString caption;
    QString countCaption;    // "TOTAL DE PC:"
    QString printTitle;      // "Reporte de Ventas x PC"
    QString exportTitle;     // "Ventas x PC "
    QString textRange;       // "A2:C"
    bool clean = false;      // the export's cleaning
    int pickerDy = 60;
    bool serial = false;     // the serial and the state of each device are listed
};

class DeviceSalesList : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    DeviceSalesList(const DeviceListTexts& texts, QWidget* parent = nullptr);

    QPushButton* xbr = nullptr;
    QLineEdit* cLotia = nullptr;       // hidden: "Todos ", or "code name"
    QRadioButton* R1 = nullptr;        // "Receptor"
    QRadioButton* R2 = nullptr;        // "Nombre"
    QRadioButton* R3 = nullptr;        // "Monto"
    QRadioButton* R4 = nullptr;        // "Codigo"
    gvb::ui::Grid* Lista = nullptr;
    QLabel* filas = nullptr;           // the number of rows
    QLabel* totalVentas = nullptr;     // hidden: the sales total of the last run, a plain number
    QPushButton* busco = nullptr;      // "Procesar"
    QPushButton* cmdReporte = nullptr; // "Reportes"
    QPushButton* BitBtn1 = nullptr;    // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    QString fec1, fec2;                // the last run's or print's dates, 'yyyy-mm-dd'
    gvb::rep::ReceiverChoice receiver;

    void Rellenar(const QString& mode) override;
    void cmdReporteClick();
    void xbrClick();
    void BitBtn1Click();
    // The print's order as the radio buttons choose it: " b ", " n ", " ve " or " c ".
    QString order() const;

    // The statements: of a run, and of the print in an order. `all` lists every sub-bank, else the
    // sub-bank `code`'s own agencies.
    virtual QString runStatement(const TfrmData& d, bool all, const QString& code) const = 0;
    virtual QString printStatement(const TfrmData& d, bool all, const QString& code, const QString& order) const = 0;

    // The print of a list: `session` gives the bank, the issue date and time and the user
    // (rep::PrintHeader::of(d, {})); `all` prints each row's sub-bank, else `receiver` on every row.
    struct PrintTexts {
        gvb::rep::PrintHeader session;
        QString mask;
        QDate from, to;
        bool all = true;
        QString receiver, total;
    };
    static void buildReport(gvb::report::Report& r, const DeviceListTexts& texts, const PrintTexts& t);

protected:
    void FormShow() override;
    // The grid's receiver cell of a row with one sub-bank chosen.
    virtual QString oneReceiverText() const = 0;
    void setDates();

    DeviceListTexts texts_;
};

}  // namespace gvb::sales
