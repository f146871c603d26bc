#pragma once
// The confirmation-code dialog of the start-up: shows the code (or the status text) the
// configuration service answered for a machine it has not authorised yet, so the user can hand it
// to the bank. "Ok" closes it.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCodigoCon : public TForm {
    Q_OBJECT
public:
    explicit TfrmCodigoCon(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;       // "Codigo de Confirmación:"
    QLineEdit* codigo = nullptr;    // the code; read-only, centred, skipped by Tab
    QPushButton* BitBtn1 = nullptr; // "Ok"
};

extern TfrmCodigoCon* frmCodigoCon;
