#pragma once
// ".:: Usuarios de la Banca ::.": the printed list of the agency users (agency, login, full name,
// state) of every receiver or of one receiver's sub-tree, in the print preview, shown even when
// there is no user. Built like TfrmRPTTAgencias (network/RPTTAgencias.h).
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"

#include <QString>

class QLineEdit;
class QPushButton;

class TfrmRPTTUsuarios : public TForm {
    Q_OBJECT
public:
    explicit TfrmRPTTUsuarios(QWidget* parent = nullptr);
    ~TfrmRPTTUsuarios() override;

    QPushButton* xbr = nullptr;        // "Receptor:": the chosen receiver; opens the sub-bank picker
    QLineEdit* cLoteriar = nullptr;    // hidden: the same text ("Todos " or "code name")
    QPushButton* cmdReporte = nullptr; // "Reportes"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                      // the sub-bank picker's statement

    void xbrClick();
    void cmdReporteClick();
    void cmdCerrarClick();

    // The users of the agencies of the receiver's sub-tree (an empty code: every receiver).
    static QString statement(const TfrmData& d, const QString& receiver);
    // The print's description: a title with the bank's name, the receiver and the issue stamp,
    // column heads, one line per user with its state as "Activado" ('A') or "Desactivado".
    static void buildReport(gvb::report::Report& r, const QString& bankName, const QString& receiver,
                            const QString& time, const QString& date);

protected:
    void FormShow() override;
};

extern TfrmRPTTUsuarios* frmRPTTUsuarios;
