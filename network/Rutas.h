#pragma once
// ".:: Rutas de Cobranza ::.": the collection routes of the console's bank for one week. The current
// week is the ISO week of the business date; earlier weeks are read-only ("Agregar" and "Eliminar"
// disabled), the current and later ones and the template week "99" editable. "Agregar" opens the
// route editor TfrmRutasMod for the selected week, "Copiar De.." the copy dialog TfrmRutaCopia;
// "Eliminar" asks and deletes the selected row's route, and the row goes only when the server did.
// Created before sign-in: the constructor runs no statement.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmRutas : public TForm {
    Q_OBJECT
public:
    explicit TfrmRutas(QWidget* parent = nullptr);
    ~TfrmRutas() override;

    int nro_semana = 0;               // the current week, computed at every showing
    QLabel* sea = nullptr;            // "Semana Actual : " and the current week as a plain number
    QComboBox* Semana = nullptr;      // "Semana :": the 56 week texts
    // Columns, by name: codigo "Cod Cobrador", nombre "Nombre Cobrador", est "Activo", and l, m, x,
    // j, v, s, d "Lunes" .. "Domingo"; all centred.
    gvb::ui::Grid* lista = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdCopiar = nullptr;   // "Copiar De.."
    QPushButton* cmdCerrar = nullptr;

    void activa();    // the week rule
    void Cargar();    // loads the selected week
    void cmdEliminarClick();
    void cmdAgregarClick();
    void cmdCopiarClick();

protected:
    void FormShow() override;
};

extern TfrmRutas* frmRutas;
