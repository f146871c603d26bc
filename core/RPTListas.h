#pragma once
// The general list of plays (a top-level dialog: Qt centres it on the screen). For now the form
// carries the console's audit call, elmiron, which writers run on the global instance after
// changing data; the list itself comes with the sales monitoring forms.
#include "platform/Form.h"

class TfrmRPTListas : public TForm {
    Q_OBJECT
public:
    explicit TfrmRPTListas(QWidget* parent = nullptr);

    // The audit call of the data module (TfrmData::audit): one row, CALL aud('', bank, signed-in
    // user, text), on the module's own audit query, run once. A failure throws gvb::QueryError,
    // which the caller's guarded handler shows; what the caller would have done afterwards does
    // not happen.
    void elmiron(const QString& text);
};

extern TfrmRPTListas* frmRPTListas;
