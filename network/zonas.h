#pragma once
// ".:: Zonas ::.": the zones agencies are assigned to (b_zonas, shared by every bank; the menu opens
// this list only at the head office). "Agregar" opens TfrmZonasCrea; "Eliminar" asks, deletes the
// selected zone through b_zon_eli and records the deletion once the server did it.
#include "core/ListEditor.h"

class Tfrmzonas : public gvb::kit::ListForm {
    Q_OBJECT
public:
    explicit Tfrmzonas(QWidget* parent = nullptr);
    ~Tfrmzonas() override;

    // Columns, by name: cod_zona "Zona", nom_zona "Ubicacion".
    gvb::ui::Grid*& Tabla = Lista;

protected:
    gvb::Outcome read(TfrmData& d) override;
    void openNew() override;
    std::optional<Deletion> deletion(int row) override;
};

extern Tfrmzonas* frmzonas;
