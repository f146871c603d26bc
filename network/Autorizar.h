#pragma once
// "Autorizar Agencias": authorises a terminal serial (10 to 20 characters) for an agency chosen in
// the agency picker (the console's scope), showing the agency's receiver. The form stays open for
// the next terminal. The server (b_age_aut, operation 'A') refuses a serial that another agency
// holds and an agency outside the console's sub-tree, answering 0.
#include "platform/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAutorizar : public TForm {
    Q_OBJECT
public:
    explicit TfrmAutorizar(QWidget* parent = nullptr);
    ~TfrmAutorizar() override;

    QLineEdit* cCobrador = nullptr;    // "Serial :" (at most 20 characters)
    QPushButton* cmdAgencia = nullptr;   // "Agencia:": opens the agency picker; shows the choice
    QLabel* xrece = nullptr;           // "Banca/Receptor:": the agency's receiver, code and name
    QLineEdit* cCodagencia = nullptr;  // hidden: the chosen agency, "code name"
    QLineEdit* xxrece = nullptr;       // hidden: the chosen agency's receiver code (from the picker)
    QPushButton* cmdAgregar = nullptr; // "Autorizar"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                      // the agency picker's statement

    void cmdAgenciaClick();
    void reso();
    void cmdAgregarClick();
    void cmdCerrarClick() { Close(); }

protected:
    void FormShow() override;
};

extern TfrmAutorizar* frmAutorizar;
