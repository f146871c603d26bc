#pragma once
// ".:: Modificar una Loteria::.": one agency's values for one lottery, saved with porc_age_uno. The
// agency list sets voy "M", agencia, loteria, the state combo from the row and the thirteen boxes
// before showing it; the state combo shows only at the head office. "Aceptar" sends "=" for an empty
// box or one starting with "=", converts the first comma to a point where the call takes a number as
// the server reads it, sends the bank (or a super user's text), audits what it sent and refills the
// list; a refusal is shown and the editor stays open.
#include "lotteries/ValueFamily.h"
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::valores {
class ValueFields;
}

class TfrmPmodificar : public TForm {
    Q_OBJECT
public:
    explicit TfrmPmodificar(QWidget* parent = nullptr);
    ~TfrmPmodificar() override;

    QLabel* agencia = nullptr;
    QLabel* loteria = nullptr;
    QLabel* voy = nullptr;            // hidden: "M" modify, "A" add
    QComboBox* cLoteria = nullptr;    // hidden: the lottery sent
    QLabel* Label11 = nullptr;        // "Estado:"
    QComboBox* ccEstado = nullptr;    // "Activado", "Desactivado"
    gvb::valores::ValueFields* fields = nullptr;
    QLineEdit *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *F = nullptr, *G = nullptr,
              *H = nullptr, *Ii = nullptr, *J = nullptr, *K = nullptr, *L = nullptr, *M = nullptr;
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"

    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmPmodificar* frmPmodificar;
