#pragma once
// "Usuarios Banca": the users of the console's own bank (the head bank), with "Agregar",
// "Modificar" (or a double click) and "Eliminar". Creating and changing go through the editor
// Tfrmusura; deleting calls the stored procedure dusuban and records the deletion in the audit
// trail once the server has done it.
//
// The reference list with its editor (gvb::kit::ListForm): the columns declared once by name, the
// list's statement, the editor prepared for a new or the selected row, and what a deletion means.
#include "core/ListEditor.h"

class TfrmUsuba : public gvb::kit::ListForm {
    Q_OBJECT
public:
    // Columns, by name: nombre_user "Nombre Usuario", usuario_ban "Usuario", clave "Clave" (hidden,
    // empty), codigo_ban "Banca", estado_user "Estado", and hidden nivel_ban, dia_con, dia_cargo,
    // telefono, configura, dias_cla and usu_lote.
    explicit TfrmUsuba(QWidget* parent = nullptr);
    ~TfrmUsuba() override;

protected:
    gvb::Outcome read(TfrmData& d) override;
    void afterFill() override;
    void openNew() override;
    void openRow(int row) override;
    std::optional<Deletion> deletion(int row) override;
};

extern TfrmUsuba* frmUsuba;
