#pragma once
// "Resumen Final Vtas (Ag)": the agencies' final summary of sales and balances over a range of day
// rows, by day or by agency, for every agency, those of one sub-bank or one agency (by day only).
// It only prints.
#include "accounts/FinalSummary.h"

class TfrmResumenfinal : public gvb::acc::FinalSummaryForm {
    Q_OBJECT
public:
    explicit TfrmResumenfinal(QWidget* parent = nullptr);
    ~TfrmResumenfinal() override;

    QPushButton* xba = nullptr;        // "Agencia:"
    QLineEdit* cLoteria = nullptr;     // hidden: the agency chosen ("Todas ", "code name")
    gvb::rep::AgencyChoice agency;

    QString statement() const override;
    void rb1Click();
    void rb2Click();
    void xbaClick();

protected:
    void FormShow() override;
    gvb::acc::SummaryPrint printTexts(const QString& time) const override;
};
extern TfrmResumenfinal* frmResumenfinal;
