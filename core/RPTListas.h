#pragma once
// The general list of plays. Only its audit call exists for now: elmiron, which forwards to the data
// module's audit (TfrmData::audit); new code calls frmData->audit directly. The form is registered
// but not openable, so the menu keeps "Lista General" disabled until the list, its print and its
// export are built with the sales reports (and the form moves to the sales subsystem's folder).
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
