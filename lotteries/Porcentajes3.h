#pragma once
// "...::: Maximos por Grupo :::...": a triple and a terminal maximum per lottery for one agency group
// (maximo_grupo). No menu entry or other form shows it: Rellenar(group) fills it for a group, which
// becomes the current group shared with its editor Tfrmpmodificar3. A fill that finds no rows asks the
// server once to create them (maxi_grup_crea) and reads again; one attempt per fill. "Modificar"
// (enabled by a click on the grid) edits the selected lottery; "Copiar De.." copies another group's
// maxima (maxi_grup_copiar) and records its audit once the copy ran; the hidden "Agregar" adds a
// lottery's maxima.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmPorcentajes3 : public TForm {
    Q_OBJECT
public:
    explicit TfrmPorcentajes3(QWidget* parent = nullptr);
    ~TfrmPorcentajes3() override;

    // The current group, shared by the list and its editor for the life of the program.
    static QString& grupo();

    QLabel* Codigo = nullptr;             // never filled
    QLabel* Nombre = nullptr;
    QLabel* Label8 = nullptr;             // beside "TOTAL:", never filled
    gvb::ui::Grid* Tabla = nullptr;       // Loteria, XD "Tope_Triple", XE "Tope_Terminal"
    QPushButton* Pmodificar = nullptr;    // "Modificar"
    QPushButton* bsSkinButton1 = nullptr; // "Mod. Todas": no action
    QPushButton* bsSkinButton2 = nullptr; // "Copiar De.."
    QPushButton* cmdAgregar = nullptr;    // hidden
    QPushButton* cmdEliminar = nullptr;   // hidden, no action
    QPushButton* cmdVaciar = nullptr;     // hidden, no action
    QPushButton* cmdCerrar = nullptr;     // hidden

    void Rellenar(const QString& group);
    void PmodificarClick();
    void cmdAgregarClick();
    void bsSkinButton2Click();
    void TablaClick();

protected:
    void FormShow() override;

private:
    bool requireGroup();
};

extern TfrmPorcentajes3* frmPorcentajes3;
