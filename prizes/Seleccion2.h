#pragma once
// "...::: Selección de Loterías :::...": the checklist of active lotteries whose results TfrmPremios
// loads. Memo1 keeps each lottery's signo_lot and Combo its id, in the list's order.
#include "platform/Form.h"

#include <QStringList>

class QComboBox;
class QPushButton;
namespace gvb::ui {
class CheckList;
class Memo;
}

class TfrmSeleccion2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmSeleccion2(QWidget* parent = nullptr);
    ~TfrmSeleccion2() override;

    gvb::ui::CheckList* listado = nullptr;
    gvb::ui::Memo* Memo1 = nullptr;     // hidden
    QComboBox* Combo = nullptr;         // hidden
    QStringList LOTERIAS;               // 1,001 entries, nothing fills them
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmSeleccion2* frmSeleccion2;
