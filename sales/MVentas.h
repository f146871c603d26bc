#pragma once
// "Resumen de Ventas": a fixed dialog of two empty grids and a memo; the form factory makes it and
// nothing fills or shows it. Its one behaviour is closing.
#include "platform/Form.h"

class QPlainTextEdit;
class QPushButton;

namespace gvb::ui {
class Grid;
}

class TfrmMVentas : public TForm {
    Q_OBJECT
public:
    explicit TfrmMVentas(QWidget* parent = nullptr);
    ~TfrmMVentas() override;

    gvb::ui::Grid* Tabla = nullptr;
    gvb::ui::Grid* Tabla2 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cmdCerrarClick();
};
extern TfrmMVentas* frmMVentas;
