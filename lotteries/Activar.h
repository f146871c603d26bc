#pragma once
// ".:: Activar / Desactivar Loterias ::.": activates or deactivates lotteries in bulk: all of them,
// the ticked lotteries of one kind, or every lottery of the ticked operators or products, through
// b_lot_cam_est. "Proceso Terminado" shows only after a call that succeeded; the checklist is then
// refilled so the new states show.
#include "lotteries/LotterySet.h"
#include "platform/Form.h"

class QComboBox;
class QPushButton;
class QRadioButton;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}

class TfrmActivar : public TForm {
    Q_OBJECT
public:
    explicit TfrmActivar(QWidget* parent = nullptr);
    ~TfrmActivar() override;

    // The activation's eight choices: "TODAS" sends "T"; the "MULTIPLES" choices of lotteries send
    // their ids; "MULTIPLES OPERADORA" and "MULTIPLES PRODUCTO" send "O-" or "P-" and the values.
    static gvb::lotset::Variant choices();

    QRadioButton* activar = nullptr;      // "ACTIVAR"
    QRadioButton* desactivar = nullptr;   // "DESACTIVAR"
    gvb::lotset::Selector* selector = nullptr;
    QComboBox* cLoteria = nullptr;        // the selector's controls
    QComboBox* Muestra = nullptr;
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;
    QComboBox* codolot = nullptr;
    QPushButton* cmdAgregar = nullptr;    // "Aceptar"
    QPushButton* cmdCerrar = nullptr;     // "Cancelar"

    void Rellenar();
    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmActivar* frmActivar;
