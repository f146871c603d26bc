#pragma once
// ".:: Listado Datosa del Vendedor ::.": the identity files of the vendors of the agencies (those of
// every agency at the head bank, those of the console's sub-tree at a sub-bank console). "Agregar"
// opens the editor TfrmDatosVende1 for a new vendor, a double click or "Mantenimiento" for the
// selected one; "Eliminar" deletes the selected vendor after a question whose default is "No";
// "Exportar a Excel" writes the whole grid, its 25 columns, to a workbook.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmDatosVende : public TForm {
    Q_OBJECT
public:
    explicit TfrmDatosVende(QWidget* parent = nullptr);
    ~TfrmDatosVende() override;

    // 25 columns named after datos_vendedores (and nomage, the agency's name); visible: cedula
    // "Cedula", nombre "Nombre", apellido "Apellidos", cod_agencia "Cod Agencia", direccion
    // "Direccion", telefono1 "Telefono"; the others are hidden and have no caption.
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdMantenimiento = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdExportar = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdAgregarClick();
    void ListaDblClick();
    void cmdEliminarClick();
    void cmdExportarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmDatosVende* frmDatosVende;
