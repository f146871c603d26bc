#pragma once
// ":: Cargar Topes Dinamicos ::.": adds dynamic limits for one receiver (or the whole bank, "TODOS",
// sent as "0001") on the ticked lotteries of one of four kinds, through b_top_dina_agre. The caller
// sets the hidden receiver box receptor and shows it modally (the dynamic limits list's "Agregar").
//
// The percentage is a whole number of at most 100: leaving its box with anything else shows why and
// empties it, and "Aceptar" checks it again. "Proceso Terminado" and the audit row follow only a call
// that succeeded; a refusal is shown and the form stays open.
#include "lotteries/LotterySet.h"
#include "lotteries/SetEditor.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace gvb::ui {
class CheckList;
}
namespace gvb::lotset {
class Selector;
}

class TfrmAtopeDina : public gvb::limits::SetEditor {
    Q_OBJECT
public:
    explicit TfrmAtopeDina(QWidget* parent = nullptr);
    ~TfrmAtopeDina() override;

    // The four "MULTIPLES" choices, a "," after each three-character id.
    static gvb::lotset::Variant choices();
    // The message for a percentage text that is not a whole number from 0 to 100 ("" when it is one).
    static QString percentProblem(const QString& typed);

    QLineEdit* cnumero = nullptr;         // "Minutos:", 4 characters
    QLineEdit* cMonto = nullptr;          // "Disponible por :" ... "%", 3 characters
    QRadioButton* receptores = nullptr;   // "Receptores": 'RM'
    QRadioButton* agencias = nullptr;     // "Agencias": 'AM'
    QPushButton* cmdAgregar = nullptr;    // "Aceptar"
    QPushButton* cmdCancelar = nullptr;

    void cMontoExit();
    void cmdAgregarClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmAtopeDina* frmAtopeDina;
