#pragma once
// "..:: Porcentajes de Agencia ::..": one agency's values for a set of lotteries, saved with
// b_porc_age_todo. The agency list sets cCodigo, cNombre and xboto (its filter, "1" .. "5"), which
// decides the choices of the lottery-set selector. Every box starts with "=" (keep the stored value);
// "Status :" ("=", "Activa", "Desactiva") shows only at the head office. A multiple choice with nothing
// ticked shows "Debe seleccionar al menos una Lotería" and sends nothing; the list refills itself.
#include "lotteries/ValueFamily.h"
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}
namespace gvb::valores {
class ValueFields;
}

class TfrmPorcen_new : public TForm {
    Q_OBJECT
public:
    explicit TfrmPorcen_new(QWidget* parent = nullptr);
    ~TfrmPorcen_new() override;

    QLabel* cCodigo = nullptr;
    QLabel* cNombre = nullptr;
    QLabel* xboto = nullptr;             // hidden: the list's filter
    gvb::lotset::Selector* selector = nullptr;
    QComboBox* cLoteria = nullptr;
    QComboBox* Muestra = nullptr;
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;
    gvb::valores::ValueFields* fields = nullptr;
    QLineEdit *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *F = nullptr, *G = nullptr,
              *H = nullptr, *Ii = nullptr, *J = nullptr, *K = nullptr, *L = nullptr, *M = nullptr;
    QLabel* Label15 = nullptr;           // "Status :"
    QComboBox* xestado = nullptr;        // "=", "Activa", "Desactiva"
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"

    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmPorcen_new* frmPorcen_new;
