#pragma once
// The editor of one lottery's group maxima (its caption is set by TfrmPorcentajes3): "Tope de
// Triples:" B and "Tope de Terminales:" C for the current group, saved with maxi_grup_uno. The lottery
// is the combo's (shown when adding, filled from LisLot) or the loteria label's. At a sub-bank's
// console both values are whole numbers below the sub-bank's caps (MaxRec, 9999999 without a row, a
// cap of 0 or less does not limit). Both are amount boxes read by the amount rule ("1,500" is one
// thousand five hundred) and go to the server as the plain number.
#include "platform/AmountBox.h"
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmpmodificar3 : public TForm {
    Q_OBJECT
public:
    explicit Tfrmpmodificar3(QWidget* parent = nullptr);
    ~Tfrmpmodificar3() override;

    QLabel* agencia = nullptr;
    QLabel* loteria = nullptr;
    QComboBox* cLoteria = nullptr;       // hidden but when adding
    gvb::ui::AmountBox* B = nullptr;     // "Tope de Triples:"
    gvb::ui::AmountBox* C = nullptr;     // "Tope de Terminales:"
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"

    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern Tfrmpmodificar3* frmpmodificar3;
