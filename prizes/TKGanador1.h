#pragma once
// ".:: Tickets Ganadores Agencia ::.": the unpaid or the paid prize rows of one agency over a range,
// one by one with their age in days on the server's clock; it prints them and opens any of them in
// the ticket detail. Opened only by TfrmTKGanador, which sets the labels below before showing it.
// Without rows it says so and closes itself.
#include "platform/Form.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}
namespace gvb::report {
class Report;
}

class TfrmTKGanador1 : public TForm {
    Q_OBJECT
public:
    explicit TfrmTKGanador1(QWidget* parent = nullptr);
    ~TfrmTKGanador1() override;

    // Inputs.
    QLabel* reso = nullptr;     // the agency's bank code
    QLabel* codo = nullptr;     // the agency code
    QLabel* nombre = nullptr;   // the agency's name
    QLabel* fecha = nullptr;    // the range as dd/mm/yyyy
    QLabel* fecha2 = nullptr;
    QLabel* clote = nullptr;    // "NO CANCELADOS" or "CANCELADOS"

    gvb::ui::Grid* Tabla = nullptr;
    QLabel* xnn = nullptr;      // the sum of "Premio"
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Sets the inputs: the labels, and the range the statement reads (never cut out of a label).
    void setInput(const QString& bank, const QString& agency, const QString& name, const QDate& from,
                  const QDate& to, const QString& state);

    void cmdReporteClick();
    void TablaCellDblClick(int row);
    // One agency's prize rows over the range, the paid ones ("C") or the unpaid ones ("N").
    static QString statement(const TfrmData& d, const QString& agency, const QDate& from, const QDate& to, bool paid);
    // The same for the inputs.
    QString statement() const;

    struct PrintTexts {
        QString bankName, issued, time, from, to, receiver, agency, user, state;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;

private:
    QDate from_, to_;
    // Runs the statement and fills the grid; false (after saying why) when nothing came.
    bool fill();
};
extern TfrmTKGanador1* frmTKGanador1;
