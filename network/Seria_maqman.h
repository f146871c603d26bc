#pragma once
// The maintenance of one small sales device, opened by the head office's list (TfrmSeria_maq) with
// MISION 2: the serial is shown but cannot change; the agency (picker of every agency, no extra row)
// and the status word ("Activado", "Desactivado", "Prueba", "Tamperizado"; its first letter is what
// the server stores) can. "Aceptar" calls b_maq_mod, which refuses an agency that does not exist and
// any other status letter; a refusal is shown and the form stays open, a change is audited and the
// form closes. With MISION 1 (adding, which the console never offers) "Aceptar" does nothing.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSeria_maqman : public TForm {
    Q_OBJECT
public:
    explicit TfrmSeria_maqman(QWidget* parent = nullptr);
    ~TfrmSeria_maqman() override;

    int MISION = 0;                    // 2 maintain; 1 add
    QLabel* idDispositivo = nullptr;   // after "ID :": the device's id
    QLineEdit* serial = nullptr;       // "Serial :"
    QLineEdit* cCodAgencia = nullptr;  // hidden: the agency, "code name"
    QPushButton* xba = nullptr;        // "Agencia :": shows cCodAgencia; opens the agency picker
    QLineEdit* EstUsu = nullptr;       // "Estado:": the status word
    QComboBox* ccEstado = nullptr;     // the four status words
    QLineEdit* cEstado = nullptr;      // hidden: the status letter the list passed
    QPushButton* cmdAgregar = nullptr; // "Aceptar"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                      // the agency picker's statement

    void ccEstadoChange();
    void xbaClick();
    void cmdAgregarClick();
    void cmdCerrarClick() { Close(); }

    // "Activado" for 'A', "Desactivado" for 'D', "Prueba" for 'P', "Tamperizado" for 'T'; "" otherwise.
    static QString statusWord(const QString& letter);

protected:
    void FormShow() override;
};

extern TfrmSeria_maqman* frmSeria_maqman;
