#pragma once
// ".:: Usuarios de Receptores ::.": the users of the sub-banks the console reaches. The head bank
// sees every user outside the head bank; a sub-bank console sees its own users and those of the
// sub-banks below it. A prefix search ("Buscar") on name, login or code (what is typed matches
// literally: "%", "_" and "\" are no wildcards), "Todos" for the whole list,
// and "Agregar", "Modificar" (or a double click) and "Eliminar". Creating and changing go through
// TfrmUsuredit; deleting calls dusuban and records the deletion in the audit trail once done.
#include "platform/Form.h"

class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmUsurec : public TForm {
    Q_OBJECT
public:
    explicit TfrmUsurec(QWidget* parent = nullptr);
    ~TfrmUsurec() override;

    // Columns, by name: nombre_user "Nombre Usuario", usuario_ban "Usuario", clave "Clave" (hidden,
    // empty), codigo_ban "Banca", estado_user "Estado", nivel_ban "Nivel" (hidden), dia_con "Dias",
    // dia_cargo "Dias Cargo", and hidden telefono, nom_rec (the sub-bank's name), configura (the
    // payment digit) and dias_cla.
    gvb::ui::Grid* Lista = nullptr;
    QLineEdit* busqueda = nullptr;   // the search text
    QPushButton* cmdBuscar = nullptr;
    QPushButton* cmdTodos = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();              // the whole list
    void cmdBuscarClick();
    void cmdTodosClick();
    // Opens the editor for a new user; the sub-bank editor runs it too (the list need not show).
    void cmdAgregarClick();
    void cmdModificarClick();
    void ListaCellDblClick();
    void cmdEliminarClick();

protected:
    void FormShow() override;

private:
    void fill(const QString& where);
};

extern TfrmUsurec* frmUsurec;
