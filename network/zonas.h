#pragma once
// ".:: Zonas ::.": the zones agencies are assigned to (b_zonas, shared by every bank; the menu opens
// this list only at the head office). "Agregar" opens TfrmZonasCrea; "Eliminar" asks, deletes the
// selected zone through b_zon_eli and records the deletion once the server did it.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class Tfrmzonas : public TForm {
    Q_OBJECT
public:
    explicit Tfrmzonas(QWidget* parent = nullptr);
    ~Tfrmzonas() override;

    // Columns, by name: cod_zona "Zona", nom_zona "Ubicacion".
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdAgregarClick();
    void cmdEliminarClick();

protected:
    void FormShow() override;
};

extern Tfrmzonas* frmzonas;
