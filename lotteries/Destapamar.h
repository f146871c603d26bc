#pragma once
// "...::: Destapar Numeros :::...": unblocks, for one receiver, a number (or every number) on a set of
// lotteries through Rcom02. No menu entry or control opens it; it is registered with the lotteries'
// forms like the rest.
//
// The set is "TT", "TN", "TS" or the ticked lotteries (at most 20). The number goes as "T" when the
// whole lottery is unblocked; otherwise a two-digit number as a series ("S") or a normal number
// ("N") by the "Serie" box, one of three or more digits as a permutation ("P") or a normal number by
// the "Permuta" box, one digit as a normal number. The sign is "T" for "TODAS C/SIGNO" and for
// "TODOS" of the sign list, the first three letters of another sign, else empty. "Proceso
// Terminado" and the audit row follow only a call that succeeded.
#include "lotteries/LotterySet.h"
#include "lotteries/SetEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}

class TfrmDestapamar : public gvb::limits::SetEditor {
    Q_OBJECT
public:
    explicit TfrmDestapamar(QWidget* parent = nullptr);
    ~TfrmDestapamar() override;

    // "DESTAPAR TODAS" "TT", "TODAS S/SIGNO" "TN", "TODAS C/SIGNO" "TS", and the ticked lotteries of
    // "MULTIPLES S/SIGNO" and "MULTIPLES C/SIGNO".
    static gvb::lotset::Variant choices();
    // The signs of "MULTIPLES C/SIGNO": "TODOS" and the twelve signs.
    static QStringList signs();

    QComboBox* cSigno = nullptr;          // shown for "MULTIPLES C/SIGNO" only
    QLineEdit* cnumero = nullptr;         // up to 6 digits
    QCheckBox* permuta = nullptr;         // "Permuta"
    QCheckBox* serie = nullptr;           // "Serie"
    QCheckBox* todaLaLoteria = nullptr;   // "Destapar Toda La Loteria"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptarClick();

protected:
    void FormShow() override;

private:
    void choiceChanged();
};

extern TfrmDestapamar* frmDestapamar;
