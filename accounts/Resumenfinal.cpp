/*
 * Runs the agencies' final summary window on the shared summary form. It adds an agency picker
 * that follows the chosen sub-bank, and keeps the agency button and the end date locked or free by
 * grouping. It turns the choices into the agency summary statement and the print texts. The
 * receiver's change hook and the three clicks together keep xba and fecha2 consistent with rb1 or
 * rb2.
 */
#include "accounts/Resumenfinal.h"

#include "core/Data.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmResumenfinal* frmResumenfinal = nullptr;

TfrmResumenfinal::TfrmResumenfinal(QWidget* parent)
    : FinalSummaryForm({QStringLiteral("frmResumenfinal"), QStringLiteral("Resumen Final Vtas (Ag)"),
                        QStringLiteral("Agencia"), 30, 80},
                       parent),
      xba(gvb::ui::named(new QPushButton(this), QStringLiteral("xba"))),
      cLoteria(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteria"))),
      agency(xba, cLoteria, {gvb::scope::kAllAgenciesTitle, gvb::scope::kAllReceivers, 30, 100}) {
    cLoteria->hide();
    layOutRows({{QStringLiteral("Agencia:"), xba}});
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(rb1, &QRadioButton::clicked, [this] { rb1Click(); });
    on(rb2, &QRadioButton::clicked, [this] { rb2Click(); });
    // The end date follows the start; it is free only by day, once an agency is being chosen.
    on(fecha, &QDateEdit::dateChanged, [this] { fecha2->setDate(fecha->Date()); });
    // A new sub-bank resets the agency list to it. The agency button is live only by day and only
    // for one sub-bank, not all.
    receiver.changed = [this] {
        agency.follow(data(), receiver.text());
        if (rb1->isChecked()) xba->setEnabled(!receiver.all());
    };
}

TfrmResumenfinal::~TfrmResumenfinal() {
    if (frmResumenfinal == this) frmResumenfinal = nullptr;
}

// Every show starts by agency, on the business date, with the end date and the agency button
// locked.
void TfrmResumenfinal::FormShow() {
    TfrmData& d = data();
    rb2->setChecked(true);
    receiver.reset(d);
    agency.follow(d, receiver.text());
    xba->setEnabled(false);
    fecha->setDate(d.SDate());
    fecha2->setDate(d.SDate());
    fecha2->setEnabled(false);
}

void TfrmResumenfinal::rb1Click() {
    xba->setEnabled(!receiver.all());
    fecha2->setEnabled(!agency.all());
}

void TfrmResumenfinal::rb2Click() {
    // By agency the summary covers every agency of the selection, on the start date.
    fecha2->setEnabled(false);
    fecha2->setDate(fecha->Date());
    agency.follow(data(), receiver.text());
    xba->setEnabled(false);
}

void TfrmResumenfinal::xbaClick() {
    // The end date is unlocked before the picker opens, whatever is then chosen.
    fecha2->setEnabled(true);
    agency.pick(this);
}

QString TfrmResumenfinal::statement() const {
    gvb::acc::SummaryFilter f;
    f.grouping = grouping();
    // A filter field is set only for a single choice; "all" leaves it unset, so the statement
    // covers every receiver or agency.
    if (!receiver.all()) f.receiver = receiver.code();
    if (!agency.all()) f.agency = agency.code();
    f.from = fecha->Date();
    f.to = fecha2->Date();
    return gvb::acc::agencySummaryStatement(data(), f);
}

gvb::acc::SummaryPrint TfrmResumenfinal::printTexts(const QString& time) const {
    gvb::acc::SummaryPrint p = FinalSummaryForm::printTexts(time);
    p.agency = agency.text();
    // Balance totals are printed only when the summary covers all agencies.
    p.balanceTotals = agency.all();
    return p;
}
