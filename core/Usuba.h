#pragma once
// "Usuarios Banca": the users of the console's own bank (the head bank), with "Agregar",
// "Modificar" (or a double click) and "Eliminar". Creating and changing go through the editor
// Tfrmusura; deleting calls the stored procedure dusuban and records the deletion in the audit
// trail once the server has done it.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmUsuba : public TForm {
    Q_OBJECT
public:
    explicit TfrmUsuba(QWidget* parent = nullptr);
    ~TfrmUsuba() override;

    // Columns: 0 "Nombre Usuario", 1 "Usuario", 2 "Clave" (hidden, empty), 3 "Banca", 4 "Estado",
    // hidden 5 nivel_ban, 6 dia_con, 7 dia_cargo, 8 telefono, 9 configura, 10 dias_cla, 11 usu_lote.
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdAgregarClick();
    void cmdModificarClick();
    void cmdEliminarClick();

protected:
    void FormShow() override;
};

extern TfrmUsuba* frmUsuba;
