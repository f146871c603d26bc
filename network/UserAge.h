#pragma once
// "...:::: Administrador Usuarios Agencias :::...": creates or changes one agency user. The caller
// sets MISION (and the fields its mode needs), shows it modally and reads nothing back:
//   1  change the user of agenciaNombre's agency ("code name") and NomUsu's login: both locked, the rest
//      loaded from the user's row; the password shows "***", which is sent as "igual" (keep it).
//   2  a new user of an agency chosen with the agency picker (the console's own sub-tree at a
//      sub-bank console); every field starts empty.
//   3  a new user of the agency the caller puts in agenciaNombre (the agency editor, for a new agency's
//      first user); every other field starts empty, as in mode 2.
// "Aceptar" refuses an empty login or name, and a login the agency already has ("Usuario
// Repetido"); otherwise it calls b_usu_act (mode 1) or b_usu_crea, which check the operator, the
// agency's place in the console's sub-tree and every value, and store the password hashed. A
// refusal is shown and the editor stays open.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmUserAge : public TForm {
    Q_OBJECT
    Q_PROPERTY(int MISION MEMBER MISION)
public:
    explicit TfrmUserAge(QWidget* parent = nullptr);
    ~TfrmUserAge() override;

    QLineEdit* cCodAgencia = nullptr;  // the agency as "code name"; the code sent is its part before the blank
    QPushButton* xba = nullptr;        // the agency picker; its caption shows the agency
    QLineEdit* Nombre = nullptr;       // "Nombre de Usuario:" (the full name)
    QLineEdit* NomUsu = nullptr;       // "Usuario:" (the login)
    QLineEdit* ClaUsu = nullptr;       // "Clave:" (masked)
    QComboBox* ccEstado = nullptr;     // "Activado", "Desactivado"
    QComboBox* hbox = nullptr;         // "Horario:": "NO", "SI" (the index is the code)
    QComboBox* tbox = nullptr;         // "Tiempo :": "0   Min." .. "25 Min." (the index is the code)
    QLineEdit* tele = nullptr;         // "Telefono :"
    QPushButton* cmdAgregar = nullptr; // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    // Set by the callers.
    int MISION = 0;
    QLabel* agenciaNombre = nullptr;   // hidden: the agency as "code name" (modes 1 and 3)
    QLabel* bandera = nullptr;         // hidden: set by the callers, not read
    QString XSQL;                      // the agency picker's statement (mode 2)

    void xbaClick();
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    void clearFields();
    QString loadedTiempo_;   // mode 1: the stored time code, kept when the combo cannot show it
};

extern TfrmUserAge* frmUserAge;
