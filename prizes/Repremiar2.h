#pragma once
// "Repremiar": asks the server to settle again the prizes, the commissions or both of one sub-bank or
// all, and one agency or all, over a range of days (rpremage), and records it in the audit trail. The
// mode sent is always the one chosen, which stays from one opening to the next. The agency list
// shows what the run will touch (the chosen sub-bank's whole sub-tree), filled as the form shows and
// on every receiver chosen. "Desde" after "Hasta" is refused before any call. The run goes to a
// query thread under the wait form; the form's commands rest meanwhile and it closes once the server
// answered: the success notice, or the server's text (which names the days re-settled before a
// refusal half-way).
#include "platform/Form.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace gvb::ui {
class DatePicker;
}

class TfrmRepremiar2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmRepremiar2(QWidget* parent = nullptr);
    ~TfrmRepremiar2() override;

    QComboBox* cLoteriar = nullptr;
    QComboBox* cCodAgencia = nullptr;
    gvb::ui::DatePicker* fecha = nullptr;
    gvb::ui::DatePicker* fecha2 = nullptr;
    QRadioButton* soloPremios = nullptr;       // "Solo Premios"
    QRadioButton* soloPorcentajes = nullptr;   // "Solo Porcentajes"
    QRadioButton* ambos = nullptr;             // "Ambos"
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cLoteriarChange();
    void cmdReporteClick();
    QString modeArgument() const;   // "0" "Solo Premios", "2" "Solo Porcentajes", "1" "Ambos"
    bool busy() const { return busy_; }
    void reject() override;

protected:
    void FormShow() override;

private:
    void setBusy(bool on);
    bool busy_ = false;
};
extern TfrmRepremiar2* frmRepremiar2;
