#pragma once
// The editors of the value family, written once: the one-lottery editor (an agency's TfrmPmodificar, a
// sub-bank's TfrmPmodificar2, a sub-bank's maxima TfrmMmodificar) and the set editor (TfrmPorcen_new,
// TfrmPorce_new2, TfrmPorce_new3). A member describes itself in a spec (caption, owner label, captions,
// state control, key filter on A, hiding by the premia mode, the writer's places and routine, the audit
// text and the list it refills) and adds nothing else:
//
//   class TfrmMmodificar : public gvb::valores::TValueOne {
//       TfrmMmodificar() : TValueOne(spec()) {}
//   };
//
// Both read the thirteen boxes with the keep sign, send the bank (or a super user's text), save with a
// Retry::Write call on Query1, show a refusal and stay open, and record the audit text once the call
// succeeded.
#include "lotteries/ValueFamily.h"
#include "platform/Form.h"

#include <functional>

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

// What an editor's audit text is built from: the call's input (values as typed, the state sent) and
// the console's bank code.
struct SavedValues {
    CallInput in;
    QString bankCode;    // BDBANCA (the audit names the console's bank, never the super-user text)
    QString name;        // the set editor's owner name (cNombre)
    QString idList;      // the set editor's ids, empty for a fixed choice
};

enum class StateControl {
    None,     // no state (the maxima)
    Combo,    // "Estado:" ccEstado "Activado"/"Desactivado", set by the list, sends "A"/"D"
    Status,   // "Status :" xestado "="/"Activa"/"Desactiva", preset to "=", sends "=", "A" or "D"
};

struct OneSpec {
    QString caption, objectName;
    QString addCaption;                 // the caption in add mode (voy "A")
    QString ownerLabel;                 // "Agencia:", "Receptor:"
    Captions captions;
    StateControl state = StateControl::None;
    QString keysOfA;                    // the characters A accepts (others dropped); empty: any
    bool premiaHiding = false;          // boxes hidden by lapre2
    bool addKeeps = false;              // add mode puts "=" into every box
    QString routine;
    const Places* places = nullptr;
    std::function<QString(const SavedValues&)> audit;
    std::function<void(const QString& owner)> refill;   // the list's fill for the owner
};

class TValueOne : public TForm {
    Q_OBJECT
public:
    explicit TValueOne(OneSpec spec, QWidget* parent = nullptr);

    QLabel* agencia = nullptr;
    QLabel* loteria = nullptr;
    QLabel* voy = nullptr;            // hidden: "M" modify, "A" add
    QLabel* lapre2 = nullptr;         // hidden: the sub-bank's premia mode
    QComboBox* cLoteria = nullptr;    // hidden but in add mode: the lottery sent
    QLabel* Label11 = nullptr;        // "Estado:" or "Status :"
    QComboBox* ccEstado = nullptr;    // StateControl::Combo
    QComboBox* xestado = nullptr;     // StateControl::Status
    ValueFields* fields = nullptr;
    QLineEdit *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *F = nullptr, *G = nullptr,
              *H = nullptr, *Ii = nullptr, *J = nullptr, *K = nullptr, *L = nullptr, *M = nullptr;
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"

    void cmdAgregarClick();

protected:
    void FormShow() override;

private:
    OneSpec spec_;
};

struct SetSpec {
    QString caption, objectName;
    Captions captions;
    bool status = false;                // "Status :" xestado, at the head office only
    QString keysOfA;
    bool premiaHiding = false;
    QString routine;
    const Places* places = nullptr;
    std::function<QString(const SavedValues&)> audit;
};

class TValueSet : public TForm {
    Q_OBJECT
public:
    explicit TValueSet(SetSpec spec, QWidget* parent = nullptr);

    QLabel* cCodigo = nullptr;
    QLabel* cNombre = nullptr;
    QLabel* xboto = nullptr;             // hidden: the list's filter, "1" .. "5"
    QLabel* lapre2 = nullptr;            // hidden: the sub-bank's premia mode
    gvb::lotset::Selector* selector = nullptr;
    QComboBox* cLoteria = nullptr;
    QComboBox* Muestra = nullptr;
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;
    ValueFields* fields = nullptr;
    QLineEdit *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *F = nullptr, *G = nullptr,
              *H = nullptr, *Ii = nullptr, *J = nullptr, *K = nullptr, *L = nullptr, *M = nullptr;
    QLabel* Label15 = nullptr;           // "Status :"
    QComboBox* xestado = nullptr;        // "=", "Activa", "Desactiva"
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"

    void cmdAgregarClick();

protected:
    void FormShow() override;

private:
    SetSpec spec_;
};

}  // namespace gvb::valores
