#pragma once
// "...::: Administrador de Cobradores :::...": the collectors of the console's bank, or with the
// "Receptor:" box holding "Todos " every collector the console may see (every one at the head
// office; its own bank's and its sub-tree's at a sub-bank console). "Agregar" and "Modificar" (or a
// double click) open the editor TfrmCobrador2; "Eliminar" asks and deletes. The pop-up menu of the
// grid unblocks the selected collector and authorises or removes its devices; the device orders
// show the server's answer `m`. Every order goes through bl_cobradores, which checks the collector
// lies in the console's sub-tree; a refusal is shown and no success text follows it.
#include "platform/Form.h"

#include <QString>

class QAction;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmCobrador : public TForm {
    Q_OBJECT
public:
    explicit TfrmCobrador(QWidget* parent = nullptr);
    ~TfrmCobrador() override;

    QLineEdit* cLoteriar = nullptr;   // "Receptor:": "Todos " lists every collector in reach
    // Columns, by name: codigo_cob "Codigo Cobra", nombres_cob "Nombre Cobra", telefono_cob
    // "Telefono", estado "Estado" (from cobrador_data, see estadoCell).
    gvb::ui::Grid* lista = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QAction* Desbloquear1 = nullptr;          // "Desbloquear Cobrador"
    QAction* AutorizarDispositivo1 = nullptr; // "Autorizar Dispositivo"
    QAction* EliminarDispositivo1 = nullptr;  // "Eliminar Dispositivo "
    QAction* EliminarTodos1 = nullptr;        // "Eliminar TODOS Dispositivos"

    QString codocobra;   // the code of the last clicked row

    void pamirar();                 // loads the list
    void Habilitado(int how);       // 1 enables Modificar and Eliminar, 2 disables them
    void listaClick(int row);
    void cmdAgregarClick();
    void cmdModificarClick();       // also a double click on a row
    void cmdEliminarClick();
    void Desbloquear1Click();
    void AutorizarDispositivo1Click();
    void EliminarDispositivo1Click();
    void EliminarTodos1Click();

    // The "Estado" cell of a cobrador_data text: "No hay datos JSON" when empty or "null", the
    // "estado" value of an object ("" without it), "Error JSON: " and the parser's message otherwise.
    static QString estadoCell(const QString& data);
    // A device code as the server keeps it: Latin-1 text of at most 20 characters.
    static QString deviceCode(const QString& typed);

protected:
    void FormShow() override;

private:
    QString selectedCode() const;   // "" without a selected row
    void deviceOrder(const QString& orden, const QString& dispoid, const QString& code);
};

extern TfrmCobrador* frmCobrador;
