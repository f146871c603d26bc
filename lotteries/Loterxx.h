#pragma once
// "...::: Administrador de Loterías :::...": the editor of one lottery (codilo, set by the caller):
// its weekdays, and per weekday its closing hour and the limits of triples and terminals, and its
// state. "Aceptar" saves through act_loteria, which refuses an hour that is not "hh:mm" or a limit
// that is not a number; the refusal shows and the editor stays open. The audit row is written only
// after a save that happened.
#include "platform/Form.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CheckList;
}

class TfrmLoterxx : public TForm {
    Q_OBJECT
public:
    explicit TfrmLoterxx(QWidget* parent = nullptr);
    ~TfrmLoterxx() override;

    QString codilo;                           // the lottery's code, set before ShowModal

    QLineEdit* NomLoteria = nullptr;          // read-only
    QLineEdit* sino = nullptr;
    gvb::ui::CheckList* Listado = nullptr;    // the seven days, Monday first
    QLineEdit* dialoteria = nullptr;          // hidden: the day mask as text
    std::array<QLineEdit*, 7> hl{};           // closing hours "hh:mm"; hl1 takes digits and ":" only
    std::array<QLineEdit*, 7> tri{};          // limits: amount boxes (gvb::ui::AmountBox)
    std::array<QLineEdit*, 7> ter{};
    QComboBox* ccEstado = nullptr;            // "Activado", "Desactivado"
    QLabel* Label1 = nullptr;                 // "EL FORMATO DE LA HORA ES MILITAR"
    QPushButton* cmdAgregar = nullptr;        // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    // 1: ticks the days of the mask in dialoteria (when it holds one); 2: ticks all seven.
    void Dias(int Numero);
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmLoterxx* frmLoterxx;
