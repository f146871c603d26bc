#pragma once
// ".:: Cargar Topes de Grupo ::.": adds the limits of one limit group on the ticked lotteries through
// b_tope_grupo_mod. The caller sets the hidden group box Edit1 and shows it modally (the group limits
// list's "Agregar"). The amounts, minutes and counts go as typed (the server refuses what is not a
// number; an empty one is 0). "Veces Terminal :" keeps what was typed the last time. "Proceso
// Terminado" follows only a call that succeeded; a refusal is shown and the form stays open.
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

    QLineEdit* Edit1 = nullptr;           // hidden: the group code
    gvb::lotset::Selector* selector = nullptr;
    gvb::ui::CheckList* listado = nullptr;   // every lottery
    QComboBox* Combo = nullptr;           // hidden: the id of each
    QLineEdit* ter_dis = nullptr;         // "Terminales Disponible por :"
    QLineEdit* tri_dis = nullptr;         // "Triples Disponible por :"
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
