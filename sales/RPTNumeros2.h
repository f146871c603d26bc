#pragma once
// ".:: Buscar Numeros ::.": how much was played on one day on one number, per lottery and sign or
// animal, largest amount first, with the count of plays and the total. A double click lists the
// tickets of that lottery holding the number (Tfrmrptnumeros21); "Imprimir" prints the listed lines.
//
// From the menu `marca` is empty: the inputs are free and "Procesar" searches. The blocked numbers
// open it locked: they set `xbr`, `cLoteriar`, `fecha`, `cLoteria` (a lottery code, or "TT", "TN",
// "TS"), `cNumero` (the blocked entry, "N" and the number) and `marca` "X"; the form then takes the
// number without its letter, shows the lottery kind in words, disables its inputs and searches.
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::report {
class Report;
}

class TfrmRPTNumeros2 : public gvb::rep::ReportForm, public gvb::rep::NumberSearchTarget {
    Q_OBJECT
public:
    explicit TfrmRPTNumeros2(QWidget* parent = nullptr);
    ~TfrmRPTNumeros2() override;

    // The blocked numbers' entry: the inputs locked on it (marca "X").
    void setInput(const gvb::rep::NumberSearchInput& input) override;

    QPushButton* xbr = nullptr;          // "Receptor :"
    QLineEdit* cLoteriar = nullptr;      // hidden: "Todos ", or a code, a blank and maybe a name
    QComboBox* cLoteria = nullptr;       // "TODAS", "SIN SIGNO", "CON SIGNO"; any other text is taken
    QLineEdit* cNumero = nullptr;        // at most 5 characters, keys through SoloNro
    QLabel* marca = nullptr;             // hidden: "X" when the caller locked the inputs
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* cmdCerrar = nullptr;
    QLabel* xb = nullptr;                // "Totales :"

    QString XSQL;                        // the sub-bank picker's statement
    QString tablita;                     // the ticket-line table of the last search

    // The condition of a lottery-kind text: "sig_lot(cod_loteria)='N' and " for "SIN SIGNO", 'S' for
    // "CON SIGNO", a blank for "TODAS", nothing for any other text.
    static QString kindCondition(const TfrmData& d, const QString& kind);
    static QString statement(const TfrmData& d, const QString& table, const QString& receiver, const QString& kind,
                             const QString& number, const QDate& day);
    struct PrintTexts {
        QString bankName, time, issued, played, number, receiver, kind, total;
        QString mask;   // the money's
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

    void bsSkinButton1Click();
    void cmdReporteClick();
    void xbrClick();
    void TablaCellDblClick(int row);
    void Rellenar(const QString& mode) override;

protected:
    void FormShow() override;

private:
    bool numberTyped();   // false, after "Numero Incorrecto", when cNumero is empty or too long
};

extern TfrmRPTNumeros2* frmRPTNumeros2;
