#pragma once
// "Consulta General de Agencias": the printed list of the agencies (code, name, address, phone) of
// every receiver or of one receiver's sub-tree, optionally only those of one group, in the print
// preview. The reference report form: the rows are read by a statement call, copied into a
// gvb::report::DataSet, laid out by a gvb::report::Report description (buildReport) and shown with
// gvb::report::preview; tests read the previewed document's page texts (PrintRecorder).
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmRPTTAgencias : public TForm {
    Q_OBJECT
public:
    explicit TfrmRPTTAgencias(QWidget* parent = nullptr);
    ~TfrmRPTTAgencias() override;

    QPushButton* xbr = nullptr;        // "Receptor:": the chosen receiver; opens the sub-bank picker
    QLineEdit* cLoteriar = nullptr;    // hidden: the same text ("Todos " or "code name")
    QComboBox* cGrupo = nullptr;       // "Grupo:": "Todos" and the group codes
    QPushButton* cmdReporte = nullptr; // "Reportes"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                      // the sub-bank picker's statement

    void xbrClick();
    void cmdReporteClick();
    void cmdCerrarClick();

    // The agencies of the receiver's sub-tree (an empty code: every receiver) and of the group (empty:
    // every group), by code.
    static QString statement(const TfrmData& d, const QString& receiver, const QString& group);
    // The print's description: header with the bank's name and the issue stamp, column heads, one
    // line per agency.
    static void buildReport(gvb::report::Report& r, const QString& bankName, const QString& time, const QString& date);

protected:
    void FormShow() override;
};

extern TfrmRPTTAgencias* frmRPTTAgencias;
