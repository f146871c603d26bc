#pragma once
// "Grupos": the agency groups of the console's own bank with their collection flag ("Cobra" Si/No),
// created and changed through the editor TfrmGrupos and deleted through TfrmGruposE, which names the
// group that takes over the deleted group's agencies (DropGrp does both on the server).
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmLisGrp : public TForm {
    Q_OBJECT
public:
    explicit TfrmLisGrp(QWidget* parent = nullptr);
    ~TfrmLisGrp() override;

    // Columns, by name: grupo "Grupo", descripcion "Descripción", cobra "Cobra" ("Si" when the
    // group's "cobranza" is "1", else "No"), and a hidden one that is never filled.
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdAgregarClick();
    void cmdModificarClick();   // also a double click on a row
    void cmdEliminarClick();

protected:
    void FormShow() override;
};

extern TfrmLisGrp* frmLisGrp;
