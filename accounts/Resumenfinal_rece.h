#pragma once
// "Resumen Final Vtas (Rec)": the sub-banks' final summary of sales and balances over a range of day
// rows, by day or by sub-bank, for every sub-bank or one. It only prints.
#include "accounts/FinalSummary.h"

class TfrmResumenfinal_rece : public gvb::acc::FinalSummaryForm {
    Q_OBJECT
public:
    explicit TfrmResumenfinal_rece(QWidget* parent = nullptr);
    ~TfrmResumenfinal_rece() override;

    QString statement() const override;

protected:
    void FormShow() override;
    gvb::acc::SummaryPrint printTexts(const QString& time) const override;
};
extern TfrmResumenfinal_rece* frmResumenfinal_rece;
