#pragma once
// ".:: Desautorizar Receptores ::.": the sub-bank tree (with the console's own receiver on a sub-bank
// console); a click on a receiver lists the shared consoles registered for it, and "Desautorizar"
// removes the chosen registration through b_rec_aut and lists again.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TQespSearchTreeview;
namespace gvb::ui {
class Grid;
}

class Tfrmdesautorece : public TForm {
    Q_OBJECT
public:
    explicit Tfrmdesautorece(QWidget* parent = nullptr);
    ~Tfrmdesautorece() override;

    QLineEdit* SearchBox = nullptr;     // "Buscar :"
    TQespSearchTreeview* tv = nullptr;
    QLabel* cLoteriar = nullptr;        // the clicked receiver: code, " - ", name
    // "Listado de Equipos". Columns, by name: nombre "Nombre de Maquina", identificador "I.D."
    // (both upper-cased).
    gvb::ui::Grid* listado = nullptr;
    QPushButton* cmdAgregar = nullptr;  // "Desautorizar", enabled once a row is clicked
    QPushButton* cmdCerrar = nullptr;

    void tvLeafNodeChecked(QTreeWidgetItem* node);
    void Rellenao();                    // the registrations of the clicked receiver
    void listadoCellClick();
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    void FormClose() override;
};

extern Tfrmdesautorece* frmdesautorece;
