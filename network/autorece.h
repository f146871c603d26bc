#pragma once
// ".:: Autorizar Receptores ::.": registers a shared console's identifier (its installation token, at
// most 40 characters) for the ticked receivers. The head office lists every active sub-bank; a
// sub-bank console its own receiver when active and every sub-bank below it. "Autorizar" sends the
// ticked rows to b_rec_aut in order, the first as 'A' and the next ones as '2', '3', ...; a refused
// identifier stops at that row ("Codigo Invalido...") with the earlier rows registered and audited.
#include "platform/Form.h"

class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class Tfrmautorece : public TForm {
    Q_OBJECT
public:
    explicit Tfrmautorece(QWidget* parent = nullptr);
    ~Tfrmautorece() override;

    QLineEdit* autorece = nullptr;      // "Codigo :", the identifier
    // Columns, by name: codigo_ban "Codigo", nombre_ban "Nombre" (both upper-cased), che (a tick).
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdAgregar = nullptr;  // "Autorizar"
    QPushButton* cmdCerrar = nullptr;

    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern Tfrmautorece* frmautorece;
