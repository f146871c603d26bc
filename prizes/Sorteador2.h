#pragma once
// ".:: Sorteos ::.": the recorded pre-selected draws; "Borrar Sorteo" deletes the selected one
// through b_premiar_tri, which refuses a draw already drawn.
#include "platform/Form.h"

class QAction;
class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmSorteador2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmSorteador2(QWidget* parent = nullptr);
    ~TfrmSorteador2() override;

    QLabel* Panel1 = nullptr;
    gvb::ui::Grid* Tabla = nullptr;
    QAction* BorrarSorteo1 = nullptr;   // "Borrar Sorteo"
    QPushButton* cmdCerrar = nullptr;

    void Listar();
    void BorrarSorteo1Click();

protected:
    void FormShow() override;
};

extern TfrmSorteador2* frmSorteador2;
