#pragma once
// The general list of plays (a top-level dialog: Qt centres it on the screen). For now the form carries the console's audit call, elmiron, which
// every writer runs on the global instance after changing data; the list itself comes with the
// sales monitoring forms.
#include "platform/Form.h"

class TfrmRPTListas : public TForm {
    Q_OBJECT
public:
    explicit TfrmRPTListas(QWidget* parent = nullptr);

    // Appends one row to the audit trail: CALL aud('', bank, signed-in user, text) on the data
    // module's Query1, run once (no reconnection and retry: a lost connection loses the row and
    // says so). A failure throws gvb::QueryError, which the caller's guarded handler shows; what
    // the caller would have done afterwards does not happen. Query1 keeps the statement.
    void elmiron(const QString& text);
};

extern TfrmRPTListas* frmRPTListas;
