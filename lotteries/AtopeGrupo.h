#pragma once
// ".:: Cargar Topes de Grupo ::.": adds the limits of one limit group on the ticked lotteries through
// b_tope_grupo_mod. The caller sets the hidden group box grupo and shows it modally (the group limits
// list's "Agregar"). The two limits are amount boxes read by the amount rule ("10,000" is ten
// thousand; a text it refuses is named before anything is sent) and go as the plain number; the
// minutes and counts go as typed (the server refuses what is not a number). An empty one is 0. "Veces Terminal :" keeps what was typed the last time. "Proceso
// Terminado" follows only a call that succeeded; a refusal is shown and the form stays open.
#include "platform/AmountBox.h"
#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}

class TfrmAtopeGrupo : public TForm {
    Q_OBJECT
public:
    explicit TfrmAtopeGrupo(QWidget* parent = nullptr);
    ~TfrmAtopeGrupo() override;

    QLineEdit* grupo = nullptr;   // hidden: the group code
    gvb::lotset::Selector* selector = nullptr;
    gvb::ui::CheckList* listado = nullptr;   // every lottery
    QComboBox* Combo = nullptr;           // hidden: the id of each
    gvb::ui::AmountBox* ter_dis = nullptr;   // "Terminales Disponible por :"
    gvb::ui::AmountBox* tri_dis = nullptr;   // "Triples Disponible por :"
    QLineEdit* xminutos = nullptr;        // "Minutos:"
    QLineEdit* xveces = nullptr;          // "Veces Triple :"
    QLineEdit* xvecester = nullptr;       // "Veces Terminal :"
    QPushButton* cmdAgregar = nullptr;    // "Aceptar"
    QPushButton* cmdCancelar = nullptr;

    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmAtopeGrupo* frmAtopeGrupo;
