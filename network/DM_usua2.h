#pragma once
// ".:: Usuarios de Dispositivos Moviles ::.": the users of the mobile application (b_cel_usu), each
// bound to one sub-bank, with their rights over the mobile menu and their devices. Reached from the
// main menu at the head bank only. "Agregar" and "Modificar" (or a double click) open the editor
// TfrmDm_Usua3, "Dispo. Movil" the selected user's devices (TfrmDm_usua5), "Eliminar" deletes the
// selected user after a question whose default is No. "Modificar", "Dispo. Movil" and "Eliminar"
// start disabled and are enabled by a click on a row; without a selected user they do nothing.
// The list is read anew after every action, sorted by name; a failed read is shown, never retried.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmDM_usua2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmDM_usua2(QWidget* parent = nullptr);
    ~TfrmDM_usua2() override;

    // Columns, by name: nombre "Nombre Usuario", usuario "Login", dias_consulta "Dias Cons.",
    // estado "Estado", identificador "Receptor", nom_rese "Nombre Receptor", nivelac (hidden: the
    // rights string without its last character).
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdAgregar = nullptr;    // "Agregar"
    QPushButton* cmdDispo = nullptr;      // "Dispo. Movil"
    QPushButton* cmdModificar = nullptr;  // "Modificar"
    QPushButton* cmdEliminar = nullptr;   // "Eliminar"
    QPushButton* cmdCerrar = nullptr;     // "Cerrar"

    void Rellenar();
    void ListaClick();
    void cmdAgregarClick();
    void cmdDispoClick();
    void cmdModificarClick();
    void cmdEliminarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    int selectedUser() const;   // the selected row when it holds a user, else -1
    void enableRowButtons(bool on);
};

extern TfrmDM_usua2* frmDM_usua2;
