#pragma once
// "Un momento....ejecutando consulta......": runs its caller's SELECT on the data module's Query1
// while it shows, and closes itself once rows came back. The caller reads the rows from Query1
// afterwards, which stays open on the first row.
//
//   frmMensa2->consulta->setText(sql);   // the caller's own statement, values quoted with frmData->Q()
//   if (frmMensa2->ShowModal() == gvb::ui::mrOk) { ...read frmData->Query1... }
//
// The modal result says what happened: mrOk rows came back; mrCancel no rows ("No existen
// Datos!!!" was shown and the user closed the notice); mrAbort the statement failed (the routine's
// refusal, or the lost-connection notice, was shown).
#include "platform/Form.h"

class QLabel;
class QTimer;

class TfrmMensa2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmMensa2(QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;   // "Un momento....ejecutando consulta......"
    QLabel* consulta = nullptr;   // hidden: the SELECT to run
    QTimer* Timer1 = nullptr;   // 100 ms, started when rows came back; its tick closes the form

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int outcome_ = 0;
};

extern TfrmMensa2* frmMensa2;
