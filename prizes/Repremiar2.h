#pragma once
// "Repremiar": asks the server to settle again the prizes, the commissions or both of one sub-bank or
// all, and one agency or all, over a range of days (rpremage), and records it in the audit trail. The
// mode chosen stays from one opening to the next.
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
    QRadioButton* rb0 = nullptr;   // "Solo Premios"
    QRadioButton* rb1 = nullptr;   // "Solo Porcentajes"
    QRadioButton* rb2 = nullptr;   // "Ambos"
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cLoteriarChange();
    void cmdReporteClick();

protected:
    void FormShow() override;
};
extern TfrmRepremiar2* frmRepremiar2;
