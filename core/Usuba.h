#pragma once
// "Usuarios Banca": the users of the console's own bank (the head bank), with "Agregar",
// "Modificar" (or a double click) and "Eliminar". Creating and changing go through the editor
// Tfrmusura; deleting calls the stored procedure dusuban and records the deletion in the audit
// trail once the server has done it.
//
// A reference list form: columns declared once by name (SetColumns), filled by gvb::fillGrid from
// a statement call, one ButtonRow, failures through gvb::showFailure, the editor reached with
// gvb::ui::single<Tfrmusura>(), the audit row only after the server did the change.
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

    // Columns, by name: nombre_user "Nombre Usuario", usuario_ban "Usuario", clave "Clave" (hidden,
    // empty), codigo_ban "Banca", estado_user "Estado", and hidden nivel_ban, dia_con, dia_cargo,
    // telefono, configura, dias_cla and usu_lote.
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
