#pragma once
// ".:: Mantenimiento de Dispositivos ::.": the devices of one mobile-device user (b_celulares). The
// caller puts the user's login in `usuarioMovil` and shows it modally. "Agregar" opens TfrmDm_usua51;
// "Eliminar" deletes the selected device through b_cel_dispositivo after a question, whose default
// is No, naming the device's type. Devices are never changed, only added and deleted. The list is
// read anew after every action, sorted by device id; a failed read is shown, never retried.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmDm_usua5 : public TForm {
    Q_OBJECT
public:
    explicit TfrmDm_usua5(QWidget* parent = nullptr);
    ~TfrmDm_usua5() override;

    QLabel* usuarioMovil = nullptr;   // the user's login, set by the caller
    // Columns, by name: id_disp "Idem", nomtipo "Tipo" (the type's name; a code without a name as
    // stored), propietario "Propietario", numero "Numero", tipo (hidden: the type as stored).
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdAgregar = nullptr;   // "Agregar"
    QPushButton* cmdEliminar = nullptr;  // "Eliminar"
    QPushButton* cmdCerrar = nullptr;    // "Cerrar"

    void Rellenar();
    void cmdAgregarClick();
    void cmdEliminarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmDm_usua5* frmDm_usua5;
