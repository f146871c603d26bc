/*
 * Runs the sub-banks' final summary window on the shared summary form, with no rows of its own.
 * rb1 unlocks the sub-bank button and rb2 locks it, and the chosen sub-bank, when it is a single
 * one, filters the sub-bank summary statement.
 */
#include "accounts/Resumenfinal_rece.h"

#include "core/Data.h"
#include "platform/Controls.h"

#include <QPushButton>
#include <QRadioButton>

TfrmResumenfinal_rece* frmResumenfinal_rece = nullptr;

TfrmResumenfinal_rece::TfrmResumenfinal_rece(QWidget* parent)
    : FinalSummaryForm({QStringLiteral("frmResumenfinal_rece"), QStringLiteral("Resumen Final Vtas (Rec)"),
                        QStringLiteral("Receptor"), 30, 80},
                       parent) {
    layOutRows({});
    // The sub-bank is chosen by day; by sub-bank the choice made stays.
    on(rb1, &QRadioButton::clicked, [this] { xbr->setEnabled(true); });
    on(rb2, &QRadioButton::clicked, [this] { xbr->setEnabled(false); });
}

TfrmResumenfinal_rece::~TfrmResumenfinal_rece() {
    if (frmResumenfinal_rece == this) frmResumenfinal_rece = nullptr;
}

// Each show returns to grouping by sub-bank with all sub-banks, the button locked, and the dates
// reset by datesToday.
void TfrmResumenfinal_rece::FormShow() {
    rb2->setChecked(true);
    receiver.reset(data());
    xbr->setEnabled(false);
    datesToday();
}

QString TfrmResumenfinal_rece::statement() const {
    gvb::acc::SummaryFilter f;
    f.grouping = grouping();
    if (!receiver.all()) f.receiver = receiver.code();
    f.from = fecha->Date();
    f.to = fecha2->Date();
    return gvb::acc::subBankSummaryStatement(data(), f);
}

gvb::acc::SummaryPrint TfrmResumenfinal_rece::printTexts(const QString& time) const {
    gvb::acc::SummaryPrint p = FinalSummaryForm::printTexts(time);
    // Marks the print as a sub-bank summary.
    p.subBanks = true;
    return p;
}
