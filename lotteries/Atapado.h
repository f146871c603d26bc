#pragma once
// ".:: Nros a Tapar ::.": blocks one number pattern, for one receiver or the whole bank
// ("TODOS", sent as "0001"), on a set of lotteries, through b_tapados. The caller sets the hidden
// receiver box receptor and shows it modally (the blocked-numbers list's "Agregar").
//
// The pattern follows the ticked kind box: "N" + the number, "P" + the first three digits
// sorted, "S" + the series' digits, "H" + first + "al" + last. The percentage goes into the call as
// a numeric literal (its first "," turned into "."), so only a number is accepted: digits with at
// most one decimal mark; anything else, like an empty box, is refused with "Ingrese un % a
// Tapar!!!!" and nothing is sent. With no kind ticked there is no number: "Ingrese un Nro!!!!".
// "Proceso Terminado" and the audit row follow only a call that succeeded; a refusal is shown and
// the form stays open.
#include "lotteries/LotterySet.h"
#include "lotteries/SetEditor.h"
#include "platform/AmountBox.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}

class TfrmAtapado : public gvb::limits::SetEditor {
    Q_OBJECT
public:
    explicit TfrmAtapado(QWidget* parent = nullptr);
    ~TfrmAtapado() override;

    // The six choices: "TODAS S/SIGNO" sends "TN", "TODAS C/SIGNO" "TS" (both keep the checklist
    // shown before), the four "MULTIPLES" choices the ticked ids, a "," after each three-character id.
    static gvb::lotset::Variant choices();
    // The permutation's order: the first three characters of the text, sorted ascending.
    static QString ordena(const QString& typed);
    // The percentage as the amount rule reads it ("5,5" gives "5.5"), or nothing when
    // the rule refuses the text.
    static std::optional<QString> percentLiteral(const QString& typed);

    QCheckBox* normal = nullptr;       // "Normal"
    QCheckBox* permuta = nullptr;      // "Permuta"
    QCheckBox* serie = nullptr;        // "Serie"
    QCheckBox* seguidilla = nullptr;   // "Seguidilla"
    QWidget* panelNormal = nullptr;    // the input panel of each kind
    QWidget* panelPermuta = nullptr;
    QWidget* panelSerie = nullptr;
    QWidget* panelSeguidilla = nullptr;
    QLineEdit* cnumero = nullptr;         // "Numero:", up to 4 digits
    QLineEdit* numeroPermuta = nullptr;   // "Permuta : ", up to 3 digits
    QLineEdit* numeroSerie = nullptr;     // "Serie:", up to 2 digits
    QLineEdit* seguidillaDesde = nullptr;   // "Seguidilla:" from, up to 3 digits
    QLineEdit* seguidillaHasta = nullptr;   // " al" to, up to 3 digits
    gvb::ui::AmountBox* cMonto = nullptr;   // "Disponible por :" ... "%", 2 characters
    QRadioButton* receptores = nullptr;     // "Receptores": 'MR'
    QRadioButton* agencias = nullptr;       // "Agencias": 'MA'
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptarClick();

protected:
    void FormShow() override;

private:
    void kindTicked(QCheckBox* box);
    QString pattern() const;
};

extern TfrmAtapado* frmAtapado;
