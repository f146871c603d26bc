#pragma once
// "*Cargar Pagos y Envios*": the daily settlement sheet of the agencies. For one day it lists the day
// row of every agency of the chosen receiver, group and collector (balance carried in, profit of the
// day, adjustments, payments and sends, final balance) with their totals and the last payment the
// console entered. A double click opens the agency's prizes of the day before ("Pendiente"), the
// various-charge entry ("Ajuste") and the payment entry ("Pago/Envio"); F8 the payment notice. It
// prints and exports its grid.
#include "accounts/SettlementSheet.h"
#include "reports/Selections.h"

#include <QDate>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

class Tfrmcargapago2 : public gvb::acc::SettlementSheet {
    Q_OBJECT
public:
    explicit Tfrmcargapago2(QWidget* parent = nullptr);
    ~Tfrmcargapago2() override;

    gvb::ui::DatePicker* fechaSheet = nullptr;   // objectName "fecha"
    QPushButton* xbr = nullptr;                  // the receiver
    QLineEdit* cLoteriar = nullptr;              // hidden: the receiver text ("Todos ", "CODE name")
    QComboBox* cGrupo = nullptr;                 // "TODOS", "GRUPO descripcion"
    QComboBox* Muestra = nullptr;                // "TODOS", "CODIGO nombres"
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdReporte = nullptr;
    QPushButton* BitBtn1 = nullptr;              // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    gvb::rep::ReceiverChoice receiver;
    QString fec1;                                // the sheet's date as yyyy-mm-dd

    void Rellenar(const QString& mode) override;
    void xbrClick();
    void cmdReporteClick();
    void BitBtn1Click();
    void TablaCellDblClick(int col, int row);
    void TablaKeyDown(int key);
    // Closing the date's calendar: the earliest-date check, then grid and totals emptied.
    void fechaCloseUp();

    // The filter conditions of the receiver, group and collector choices, each starting " and ".
    QStringList conditions() const;
    QString statement() const;        // the day rows of the grid
    QString printStatement() const;   // the same rows for the print, without ordering

    struct PrintTexts {
        QString bankName, issued, time, receiver, day, user, group, collector, count;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

protected:
    void FormShow() override;

private:
    bool chargeDateAllowed(const QString& message);
    void fillChoices();
};
extern Tfrmcargapago2* frmcargapago2;
