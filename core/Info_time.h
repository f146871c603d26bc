#pragma once
// The inactivity-lock interval (F11 in the main menu): 10 to 60 minutes, for the rest of the run.
// The lock is stopped while the dialog is open. The index of the entry chosen is written to
// info.dat in the start directory (TfrmData::Directorio), which nothing reads back.
#include "platform/Form.h"

class QComboBox;
class QPushButton;

class TfrmInfo_time : public TForm {
    Q_OBJECT
public:
    explicit TfrmInfo_time(QWidget* parent = nullptr);

    QComboBox* comboinfo = nullptr;      // "10" ... "60"; a number of minutes may also be typed
    QPushButton* cmdAceptar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cerrar"

    // Applies the combo's minutes to the lock and writes info.dat. A text that is not a whole
    // number of minutes from 1 to the largest a timer holds throws gvb::ConversionError and leaves
    // the interval as it was (the lock stays stopped until "Cerrar").
    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TfrmInfo_time* frmInfo_time;
