#pragma once
// "Agregar Usuario Banca": the editor of one user of the head bank. The list (TfrmUsuba) sets the
// members below, shows it and refills itself; nothing is read back. "Aceptar" stores the user with
// the stored procedure Ussban (a new user and a change are the same call: bank code and login name
// identify the user), through the save both user editors share (core/UserEditing.h); a refusal is
// shown and the editor stays open. An operator who is not a super user may change nothing of a
// super user: every field, and "Aceptar", are disabled for him.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace gvb::ui {
class CheckList;
}

class Tfrmusura : public TForm {
    Q_OBJECT
public:
    explicit Tfrmusura(QWidget* parent = nullptr);
    ~Tfrmusura() override;

    QLineEdit* nombre = nullptr;     // "Nombre :"
    QLineEdit* usuario = nullptr;    // "Usuario:" (disabled for an existing user)
    QLineEdit* clave = nullptr;      // "Clave:"; left empty, the stored password is kept
    QLineEdit* cLoteria = nullptr;   // "Banca:" (read-only)
    QComboBox* ccEstado = nullptr;   // "Activado", "Desactivado"
    QComboBox* Monito = nullptr;     // "NO", "SI"
    QPushButton* Lotemoni = nullptr; // "Loterias": the lottery check list of a monitoring user
    QPushButton* cmdNiveles = nullptr;   // "Niveles de Acceso"
    QLineEdit* dias_c = nullptr;     // "Dias Consulta :"
    QLineEdit* diasCargo = nullptr;   // "Dias Cargo.. :"
    QLineEdit* telefono = nullptr;    // "Telefono :"
    QRadioButton* r0 = nullptr;      // "Ninguno"
    QRadioButton* r1 = nullptr;      // "Pagos"
    QRadioButton* r2 = nullptr;      // "Ajustes"
    QRadioButton* r3 = nullptr;      // "Pagos/Ajustes"
    QLineEdit* diasClave = nullptr;   // "Dias Cambiar Clave :"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Hidden members set by the list.
    QLineEdit* estadoActual = nullptr;   // state in: "A" or other
    QLineEdit* bancaActual = nullptr;    // bank code in
    QLineEdit* nivel = nullptr;          // rights string in and out
    QLabel* xconfi = nullptr;        // payment digit in
    QLabel* xconfimo = nullptr;      // monitoring flag in ("1")
    QLabel* xxl = nullptr;           // stored lottery list in

    QFrame* panelLoterias = nullptr;   // the lottery check list, hidden until "Loterias"
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;      // hidden: the id of each listado item, item by item
    QString xl;                      // the lottery list sent

    void LotemoniClick();
    void cmdNivelesClick();
    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    bool lotteriesLoaded_ = false;   // "Loterias" was used during this showing
    bool locked_ = false;            // the edited user is a super user and the operator is not
};

extern Tfrmusura* frmusura;
