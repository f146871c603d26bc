#pragma once
// ".:: Receptores ::.": the editor of one user of a sub-bank. The list (TfrmUsurec) sets the
// members below, shows it and refills itself. A new user's sub-bank is chosen with the sub-bank
// picker (the console's own sub-tree at a sub-bank console) unless `vi` fixes it: the sub-bank
// editor sets `vi` to a sub-bank it has just created and then runs the list's Agregar, so the new
// sub-bank gets its first user. "Aceptar" stores the user with the stored procedure Ussban, through
// the save both user editors share (core/UserEditing.h); a refusal is shown and the editor stays
// open. An operator who is not a super user may change nothing of a super user.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmUsuredit : public TForm {
    Q_OBJECT
public:
    explicit TfrmUsuredit(QWidget* parent = nullptr);
    ~TfrmUsuredit() override;

    QLineEdit* nombre = nullptr;     // "Nombre :"
    QLineEdit* usuario = nullptr;    // "Usuario:"
    QLineEdit* clave = nullptr;      // "Clave:"; left empty, the stored password is kept
    QPushButton* xbr = nullptr;      // "Banca:": the chosen sub-bank (code, blank, name); opens the picker
    QLineEdit* cLoteria = nullptr;   // read-only: the same text; the code sent is its part before the blank
    QComboBox* ccEstado = nullptr;   // "Activado", "Desactivado"
    QPushButton* cmdNiveles = nullptr;   // "Niveles de Acceso"
    QLineEdit* diasConsulta = nullptr;   // "Dias Consulta :"
    QLineEdit* diasCargo = nullptr;      // "Dias Cargo.. :"
    QLineEdit* telefono = nullptr;       // "Telefono :"
    QRadioButton* r0 = nullptr;      // "Ninguno"
    QRadioButton* r1 = nullptr;      // "Pagos"
    QRadioButton* r2 = nullptr;      // "Ajustes"
    QRadioButton* r3 = nullptr;      // "Pagos/Ajustes"
    QLineEdit* diasClave = nullptr;   // "Dias Cambiar Clave :"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Hidden members.
    QLineEdit* estadoActual = nullptr;     // state in: "A" or other
    QLineEdit* receptorActual = nullptr;   // sub-bank in (code, blank, name); empty for a new user
    QLineEdit* nivel = nullptr;            // rights string in and out
    QLabel* xconfi = nullptr;        // payment digit in
    QLabel* vi = nullptr;            // sub-bank fixed for a new user; emptied whenever the list shows
    QString XSQL;                    // the sub-bank picker's statement

    void xbrClick();
    void cmdNivelesClick();
    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    bool locked_ = false;   // the edited user is a super user and the operator is not
};

extern TfrmUsuredit* frmUsuredit;
