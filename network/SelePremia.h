#pragma once
// ".:: Seleccion Tipo de Premia ::.": the premia mode of the receiver editor. The editor sets gru (the
// description it shows) and trai (its mode) and reads gru2 afterwards. The list offers the modes '0'
// to '2' (Memo1 holds their codes beside the items); the item of trai is ticked, or the mode '2' when
// trai is none of them (a stored '3'). Ticking an item enables "Aceptar", which hands the editor the
// ticked mode; "Cerrar" gives back gru, so the editor keeps what it had.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class CheckList;
class Memo;
}

class TfrmSelePremia : public TForm {
    Q_OBJECT
public:
    explicit TfrmSelePremia(QWidget* parent = nullptr);
    ~TfrmSelePremia() override;

    gvb::ui::CheckList* listado = nullptr;
    gvb::ui::Memo* Memo1 = nullptr;     // hidden: the codes '0', '1', '2' beside the items
    QLabel* gru = nullptr;              // hidden: the description on entry
    QLabel* trai = nullptr;             // hidden: the mode on entry
    QLabel* gru2 = nullptr;             // hidden: the description on exit
    QLabel* xx = nullptr;               // hidden: the description of the ticked item
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void listadoClickCheck(int index);
    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    int clicked_ = -1;
    bool ticking_ = false;
};

extern TfrmSelePremia* frmSelePremia;
