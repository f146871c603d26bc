#pragma once
// ".:: Correos Electronicos  y Telefonos Destino ::.": where the bank's PDF reports are sent and the
// password that protects them. The password box clavo shows the password of the last destination
// read, or, while there is none, the setting [reportes] clave_pdf of console.ini; "Ok" sets the
// typed password on every destination. "Agregar" opens TfrmCreaCorreo, which gives the new
// destination the current password; "Eliminar" removes the selected destination. The password is
// never written to the audit trail.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmCorreos : public TForm {
    Q_OBJECT
public:
    explicit TfrmCorreos(QWidget* parent = nullptr);
    ~TfrmCorreos() override;

    // Columns, by name: propietario "Propietario", dir_correo "Correo", telefono "Telefono".
    gvb::ui::Grid* Lista = nullptr;
    QLineEdit* clavo = nullptr;        // "Clave de PDF : " (masked)
    QPushButton* cmdOk = nullptr;      // "Ok"
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QLabel* claveActual = nullptr;   // hidden: the current password

    void Rellenar();
    void cmdOkClick();
    void cmdAgregarClick();
    void cmdEliminarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmCorreos* frmCorreos;
