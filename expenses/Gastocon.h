#pragma once
// ".:: Gastos Conceptos ::.": the expense concept tree of the console's bank with its search box, and
// the concept's add, modify and delete (through TfrmModifigas and b_gastos_concepto). The lookup of
// every bank's concepts (Matriz) is read at each show and after every change, and the tree rebuilt.
#include "expenses/ConceptTree.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TQespSearchTreeview;

class TfrmGastocon : public TForm {
    Q_OBJECT
public:
    explicit TfrmGastocon(QWidget* parent = nullptr);
    ~TfrmGastocon() override;

    TQespSearchTreeview* tv = nullptr;
    QLineEdit* SearchBox = nullptr;
    QLabel* sele = nullptr;   // hidden: the text of the node last clicked
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdExpandir = nullptr;
    QPushButton* cmdCerrar = nullptr;
    bool expan = false;
    gvb::expenses::ConceptLookup conceptos;

    void Matriz();
    void Arbol();
    void cmdAgregarClick();
    void cmdModificarClick();
    void cmdEliminarClick();
    void cmdExpandirClick();

protected:
    void FormShow() override;

private:
    void refresh();
};

extern TfrmGastocon* frmGastocon;
