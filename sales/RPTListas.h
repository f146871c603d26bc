#pragma once
// The general list of plays: for one lottery and one day, the amount played on each number and sign
// above a threshold (two-character numbers against "Terminales Mayores A:", all others against
// "Triples Mayores A:"), shown in a grid, printed as "Generales por Loterías" with a control code the
// server issues (valilist) and an audit row per print, and exported to a workbook.
#include "platform/base/NumberMask.h"
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QDate>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace gvb::report {
class DataSet;
class Report;
}

class TfrmRPTListas : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPTListas(QWidget* parent = nullptr);
    ~TfrmRPTListas() override;

    // The list's audit row (TfrmData::audit): one row, CALL aud('', bank, signed-in user, text),
    // run once. A failure throws gvb::QueryError, which the caller's guarded handler shows; what the
    // caller would have done afterwards does not happen.
    void elmiron(const QString& text);

    QPushButton* xbr = nullptr;        // "Receptor:"
    QLineEdit* cLotia = nullptr;       // hidden: "Todos ", the own code and a blank, or "code name"
    QComboBox* cLoteria = nullptr;     // "Loteria:"
    QComboBox* Opcion = nullptr;       // "Cifras: 2 / 3 /4 "
    QLineEdit* triplesMayores = nullptr;      // "Triples Mayores A:"
    QLineEdit* terminalesMayores = nullptr;   // "Terminales Mayores A:"
    QPushButton* cmdProcesar = nullptr;       // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Reportes"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    gvb::Decimal m1, m2, m3;           // excess of the other numbers, of the terminals, and their sum
    gvb::Decimal trimayo, termayo;     // the thresholds as read
    QString imprimo = QStringLiteral("X");   // "X": the next fill prints too
    gvb::rep::ReceiverChoice receiver;

    // The option's tail of the statement (empty for an option without one), with the agency
    // condition when `agencies` (ShwMisAge's answer, already quoted by the server) is given.
    static QString statement(const TfrmData& d, const QString& option, const QString& table, const QString& lottery,
                             const QDate& day, const std::optional<QString>& agencies);
    // The option's code for valilist: "1" triples, "2" all, "3" terminals, "4" four-digit numbers.
    static QString optionCode(const QString& option);
    // A threshold as typed: "12.5" and "12,5" are both twelve and a half; nullopt when it is no number.
    static std::optional<gvb::Decimal> threshold(const QString& typed);
    // The print: page header, four numbers to a band across, and the total.
    static void buildReport(gvb::report::Report& r, const QString& bankName, const QString& user, const QDate& issued,
                            const QString& time, const QString& lottery, const QDate& played, const QString& receiverText,
                            const QString& serial, const QString& triples, const QString& terminals,
                            const QString& total, const QString& mask);

    void Rellenar(const QString& mode) override;
    void cmdProcesarClick();
    void cmdReporteClick();
    void BitBtn1Click();
    void xbrClick();
    void cLoteriaChange();

protected:
    void FormShow() override;

private:
    void print(const QDate& day);
};

extern TfrmRPTListas* frmRPTListas;
