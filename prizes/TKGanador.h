#pragma once
// ".:: Tickets Ganadores ::.": per agency, the prize rows of a date range split into unpaid ('N')
// and paid ('C'), counted and summed, for every agency the console sees or one sub-bank's sub-tree,
// and every group or one; the table prints. A double click on an agency's unpaid or paid count
// lists those prize rows one by one (TfrmTKGanador1).
#include "reports/ReportForm.h"
#include "reports/Selections.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CodeCombo;
}
namespace gvb::report {
class Report;
}

class TfrmTKGanador : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmTKGanador(QWidget* parent = nullptr);
    ~TfrmTKGanador() override;

    QPushButton* xbr = nullptr;             // the sub-bank
    QLineEdit* cLoteriar = nullptr;         // hidden: the sub-bank as the picker answered it
    gvb::ui::CodeCombo* cGrupo = nullptr;   // editable: "Todos" and "CODE  descripcion"
    QPushButton* cmdProcesar = nullptr;     // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QLabel* xnc = nullptr;                  // the totals of the six count and amount columns
    QLabel* xmnc = nullptr;
    QLabel* xc = nullptr;
    QLabel* xmc = nullptr;
    QLabel* xtt = nullptr;
    QLabel* xtp = nullptr;
    QPushButton* cmdCerrar = nullptr;

    gvb::rep::ReceiverChoice receiver;      // its XSQL is the sub-bank picker's statement
    QString fec1, fec2;                     // the last run's range as lafecha gives it

    void Rellenar(const QString& mode) override;
    void xbrClick();
    void TablaCellDblClick(int col, int row);

    // The statement of a run: the range, and the sub-bank's and the group's conditions (an empty
    // code for all of them).
    static QString statement(const TfrmData& d, const QDate& from, const QDate& to, const QString& receiver,
                             const QString& group);
    // The same for the form's choices.
    QString statement() const;

    struct PrintTexts {
        QString bankName, issued, time, receiver, group, from, to, user;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;
};
extern TfrmTKGanador* frmTKGanador;
