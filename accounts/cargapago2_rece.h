#pragma once
// "*Cargar Pagos y Envios* (Receptores)": the daily settlement sheet of the sub-banks. For one day it
// lists the day rows of the sub-banks directly below one parent (`cod_trai`: empty for the first level
// under the head office), with their totals and the last payment this console entered. A double click
// on a code opens the same sheet one level down, its date locked; on "Ajustes" the sub-bank's charge
// entry, on "Pago/Envio" its payment entry; F8 the payment notice. It prints and exports its grid.
#include "accounts/SettlementSheet.h"

#include <QDate>

class QLabel;
class QPushButton;

class Tfrmcargapago2_rece : public gvb::acc::SettlementSheet {
    Q_OBJECT
public:
    explicit Tfrmcargapago2_rece(QWidget* parent = nullptr);
    ~Tfrmcargapago2_rece() override;

    QLabel* cod_trai = nullptr;   // the parent whose sub-banks are listed ("" first level)
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdReporte = nullptr;
    QPushButton* BitBtn1 = nullptr;     // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QString xpapa;                      // the parent of the last fill ("Todos" stands for "")

    void Rellenar(const QString& mode) override;
    void TablaCellDblClick(int col, int row);
    void TablaKeyDown(int key);
    void fechaCloseUp();
    void cmdReporteClick();
    void BitBtn1Click();

    QString statement() const;          // the day rows below xpapa
    // The day rows below a parent on the sheet's day: every column, or the printed ones.
    QString dayStatement(const QString& parentCode, bool printed) const;

    struct PrintTexts {
        QString bankName, issued, time, day, user, count;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

protected:
    void FormShow() override;

private:
    QString parent() const;
};
extern Tfrmcargapago2_rece* frmcargapago2_rece;
