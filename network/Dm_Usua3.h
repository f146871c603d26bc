#pragma once
// ".:: Datos Usuarios Moviles ::.": creates or changes one mobile-device user through
// b_cel_usuarios. The caller (TfrmDM_usua2) sets the boxes, the hidden fields and the rights tree's
// `nivea`, shows it modally and refills itself:
//   op "A"  a new user: every box empty; the sub-bank is chosen with "* R *" (TfrmSeleRece2); the
//           rights start as 119 '0's. "Aceptar" requires, in this order, the sub-bank, the name,
//           the login and the password.
//   op "M"  an existing user (existente "X", estadoActual its state): login and sub-bank locked;
//           the password box shows "****", which is sent as an empty text (keep the stored one).
// "Niveles Acceso" opens the rights tree (TfrmDM_usua4) and takes its string. The server answers "1"
// (done: audited, "Creacion Exitosa..."), "0" ("Error en Proceso...") or "2" ("Usuario Existente...":
// the editor stays open with the focus on the login); after "1" or "0" the editor closes. A call that
// fails is shown and the editor stays open.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmDm_Usua3 : public TForm {
    Q_OBJECT
public:
    explicit TfrmDm_Usua3(QWidget* parent = nullptr);
    ~TfrmDm_Usua3() override;

    QLineEdit* nombreUsuario = nullptr;   // "Nombre del Usuario:"
    QLineEdit* login = nullptr;           // "Usuario:" (the login)
    QLabel* Label3 = nullptr;          // "Clave:"
    QLineEdit* claveTexto = nullptr;   // the password, masked; "****" keeps the stored one
    QComboBox* ccEstado = nullptr;     // "Activado", "Desactivado"
    QLineEdit* diasConsulta = nullptr;   // "Dias Consulta :"
    QLabel* elrece = nullptr;          // the sub-bank as "code name"
    QPushButton* el_reso = nullptr;    // "* R *": the sub-bank picker
    QPushButton* cmdNiveles = nullptr;   // "Niveles Acceso"
    QPushButton* cmdAgregar = nullptr; // "Aceptar"
    QPushButton* cmdCerrar = nullptr;  // "Cerrar"
    // Hidden, set by the caller before every showing.
    QLabel* op = nullptr;              // "A" create, "M" change
    QLabel* existente = nullptr;       // "X" for an existing user
    QLineEdit* estadoActual = nullptr;   // the existing user's state
    QLabel* nivo = nullptr;            // the rights string to send

    void el_resoClick();
    void cmdNivelesClick();
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmDm_Usua3* frmDm_Usua3;
