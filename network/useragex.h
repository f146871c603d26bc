#pragma once
// "Listado de Usuarios Agencias": the people who sign in on the agencies' terminals, those of every
// agency at the head bank, those of the console's own sub-tree at a sub-bank console. "Buscar"
// finds users by receiver, agency code or full name (prefixes) or by any part of the login;
// "Todos" lists them all again. "Agregar" and "Mantenimiento" (or a double click) open the editor
// TfrmUserAge; "Eliminar" deletes the selected user (b_usu_eli) and takes its row off the list;
// the pop-up "Liberar Usuario" releases the terminal bound to the selected user (b_usu_age_lib).
// The stored routines audit their own calls: this form writes no audit row.
#include "platform/Form.h"

class QAction;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class Tfrmuseragex : public TForm {
    Q_OBJECT
public:
    explicit Tfrmuseragex(QWidget* parent = nullptr);
    ~Tfrmuseragex() override;

    // Columns, by name: banca "Receptor", codigo_age "Cod. Agen.", nombre_user "Nombre Usuario",
    // usuario_age "Usuario", estado_age "Estado", horario "Horario", tiempo "Tiempo(Min)",
    // telefono "Telefono", x (hidden, untitled), nom_age (hidden: the agency's name), cod "Serial".
    gvb::ui::Grid* Lista = nullptr;
    QLineEdit* busqueda = nullptr;       // the search text
    QPushButton* busco = nullptr;        // "Buscar"
    QPushButton* muestro = nullptr;      // "Todos"
    QPushButton* cmdModificar = nullptr; // "Mantenimiento"
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QAction* liberarUsuario = nullptr;   // pop-up of the list: "Liberar Usuario"

    // The texts the list shows for the stored codes: horario '0' "NO", anything else "SI";
    // tiempo '0'..'6' as minutes "0", "5", ... "30", any other code empty.
    static QString hora(const QString& code);
    static QString tiempo(const QString& code);

    void Rellenas();
    void ListaClick();
    void cmdModificarClick();
    void cmdAgregarClick();
    void cmdEliminarClick();
    void buscoClick();
    void muestroClick();
    void liberarUsuarioClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    // The selected row when it holds a user (the empty row of an empty list holds none), else -1.
    int selectedUser() const;
};

extern Tfrmuseragex* frmuseragex;
