#pragma once
// "...::: Administrador de Receptorias :::...": the sub-bank tree of the console's bank, searched,
// filtered by status ("Todos", "Activos", "Desactivos"), expanded or collapsed, exported to a
// workbook, and the place where sub-banks are created ("Agregar"), changed ("Modificar") and
// deleted ("Eliminar").
//
// A click on a node makes it the current receiver (receptorElegido). "Modificar" and "Eliminar" are enabled
// at the head office and for a console whose receiver-creation option (sicrea) is "1"; with "2"
// ("Solo Nietos") only for receivers whose parent is not the console's own bank. Deleting asks first,
// refuses a receiver whose agencies sold today, and then calls b_rec_eli, which refuses while
// anything still depends on the receiver; a refusal is shown and the node stays. "Agregar" and
// "Modificar" open the receiver editor TfrmModifiRece (its mode MISION and its code box cCodigo) and
// stay disabled while no editor is registered. After a creation that happened the editor sets receptorCreado
// to "S", leaving the new code in cCodigo: the administrator then rebuilds and selects it.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TQespSearchTreeview;

class TfrmReceptor : public TForm {
    Q_OBJECT
public:
    explicit TfrmReceptor(QWidget* parent = nullptr);
    ~TfrmReceptor() override;

    QLineEdit* SearchBox = nullptr;     // "Buscar :"
    QComboBox* cboFiltro = nullptr;     // "Filtrar :": Todos, Activos, Desactivos
    QPushButton* cmdArbol = nullptr;    // "Contraer Arbol" / "Expandir Arbol"
    QPushButton* cmdExportar = nullptr;   // "Exportar a Excel"
    TQespSearchTreeview* tv = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QLabel* receptorElegido = nullptr;   // hidden: code of the last clicked receiver
    QLabel* el_item = nullptr;          // hidden: index of its node in the tree, "" when not in it
    QLabel* receptorCreado = nullptr;   // hidden: "S" once the editor created a receiver
    int expan = 1;                      // 1 while the tree is shown expanded
    QString codigoba;                   // the code handed to the editor

    void Rellenao();   // builds with the chosen filter and selects receptorElegido again
    void Cuento();     // el_item := the index of receptorElegido's node ("" when none)
    void tvLeafNodeChecked(QTreeWidgetItem* node);
    void cmdArbolClick();
    void cboFiltroChange();
    void cmdAgregarClick();
    void cmdModificarClick();
    void cmdEliminarClick();
    void cmdExportarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void setChangeButtons(bool enabled);
};

extern TfrmReceptor* frmReceptor;
