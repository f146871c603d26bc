#pragma once
// ".:: Listado de Tickest con Nros ::.": the tickets of one day holding a play on one number of one
// lottery, with sub-bank, agency, ticket, amount and hour, in hour order, and the total; a double
// click opens the ticket (without its annulment), "Imprimir" previews the same list and closes.
//
// Its inputs are labels the opener sets before ShowModal, all shown on the form:
//   merata2  the lottery code          mero   the number as played ("0" is searched as "90")
//   reso     "Todos " or a sub-bank code followed by a blank (and anything after it)
//   fecha    the day as dd/mm/yyyy: the business date reads ren_tickets, any other day the history
//   signo    the sign or animal of the line that opened it, shown only: every sign is listed
// A list that comes back empty says "No existen datos!!!" and closes the form.
#include "reports/ReportForm.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;

namespace gvb::report {
class Band;
class Report;
}

class Tfrmrptnumeros21 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit Tfrmrptnumeros21(QWidget* parent = nullptr);
    ~Tfrmrptnumeros21() override;

    QLabel* merata2 = nullptr;
    QLabel* mero = nullptr;
    QLabel* reso = nullptr;
    // The day's label; it hides the report kit's date picker, which this form does not have.
    QLabel* fecha = nullptr;
    QLabel* signo = nullptr;
    QLabel* xn = nullptr;            // "Totales :"
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The day of the `fecha` label (an invalid date when it holds none).
    QDate day() const;
    // The statement for the number, lottery, sub-bank text and day.
    static QString statement(const TfrmData& d, const QString& number, const QString& lottery,
                             const QString& receiver, const QDate& day);
    struct PrintTexts {
        QString bankName, time, issued, number, played, total;
        QString mask;   // the money's
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);
    // The top of the page header both number prints share (this list's and the number search's):
    // the bank's name centred, the issue time and date, the number and the day it was played.
    static void addPrintTop(gvb::report::Band& ph, const QString& bankName, const QString& time,
                            const QString& issued, const QString& number, const QString& played);

    void Rellenar(const QString& mode) override;
    void cmdReporteClick() { Rellenar(gvb::rep::kPrint); }
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};

extern Tfrmrptnumeros21* frmrptnumeros21;
