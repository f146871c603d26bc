#pragma once
// The sign-in form. It shows the edition's picture, lets a console shared by several sub-banks
// choose which one signs in, checks user and password on the server with one statement, fills the
// data module with the user's rights, dates and bank, and hands over to the main menu (after the
// dashboard for users with payment rights). It stays alive, hidden, while the menu runs: `cheuser`
// is how the other forms learn who signed in.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class TfrmData;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace gvb::brand {
class Picture;
}

class TfrmClave : public TForm {
    Q_OBJECT
public:
    explicit TfrmClave(QWidget* parent = nullptr);
    ~TfrmClave() override;

    QString cheuser;   // the user name typed at the last "Aceptar"

    gvb::brand::Picture* imagenGrupoVarneli = nullptr;   // one picture per edition; imagenFondo and imagenEmblema are the
    gvb::brand::Picture* imagenQuiroste = nullptr;       // plain ones, shown only when the edition is unknown
    gvb::brand::Picture* imagenFondo = nullptr;
    gvb::brand::Picture* imagenEmblema = nullptr;
    gvb::brand::Picture* imagenPelmor = nullptr;
    gvb::brand::Picture* imagenDravix = nullptr;
    QLineEdit* cCodigo = nullptr;            // invisible: the bank code that signs in
    QFrame* Panel1 = nullptr;
    QLineEdit* cUsuario = nullptr;
    QLineEdit* cClave = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QComboBox* cLoteriar = nullptr;          // the sub-bank that signs in: code, a blank, name
    QFrame* Panel2 = nullptr;
    QLabel* idInstalacion = nullptr;         // the installation token
    QLabel* versionPrograma = nullptr;       // the program version
    QLabel* baseDatos = nullptr;             // the database name
    QToolButton* actualiza = nullptr;        // "Actualizar": starts the updater

    void cmdAceptarClick();
    void cmdCancelarClick();
    void cLoteriarChange();
    void actualizaClick();
    // The running program's version as four numbers: major.minor.release.build.
    static QString GetVersion();
    void Verificar();
    // At a head office's sign-in: a message naming the accounts out of range, when there are any.
    static void showAccountsOutOfRange(TfrmData& d);

protected:
    void FormShow() override;
};

extern TfrmClave* frmClave;
