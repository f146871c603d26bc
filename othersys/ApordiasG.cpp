/*
 * Shows one month of a code's consolidated sales day by day on the shared PeriodForm grid, with
 * the year and month labels filled by setInput.
 */
#include "othersys/ApordiasG.h"

#include "platform/Controls.h"
#include "platform/FormRegistry.h"

#include <QGridLayout>
#include <QLabel>

TfrmApordiasG* frmApordiasG = nullptr;

TfrmApordiasG::TfrmApordiasG(QWidget* parent)
    : PeriodForm(parent, QStringLiteral("dia"), QStringLiteral("Dias"), gvb::cons::kTituloMes) {
    setCaption(QStringLiteral(".:: Integrado Por Dias ::."));
    xmes = gvb::ui::named(new QLabel(this), QStringLiteral("xmes"));
    ano = gvb::ui::named(new QLabel(this), QStringLiteral("ano"));
    auto* head = new QGridLayout;
    head->addWidget(codigoNombre, 0, 0, 1, 4);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this), 1, 0);
    head->addWidget(ano, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("MES:"), this), 1, 2);
    head->addWidget(xmes, 1, 3);
    head->setColumnStretch(4, 1);
    layOut(head);
}

TfrmApordiasG::~TfrmApordiasG() {
    if (frmApordiasG == this) frmApordiasG = nullptr;
}

void TfrmApordiasG::setInput(const gvb::cons::DaysInput& in) {
    codigoNombre->setText(in.label);
    xmes->setText(in.mes);
    xtipo->setText(in.tipo);
    ano->setText(in.ano);
}

// setInput must run before every show. Once the form is shown, xmes holds the month's name, and
// reading that again as a number would give 0.
void TfrmApordiasG::FormShow() {
    // The month's number is kept; the label shows its name.
    mes_ = xmes->text().trimmed().toInt();
    xmes->setText(gvb::cons::NombreMes(mes_));
    Rellenar();
}

// The mode is ignored; the request uses the year label and the month number that FormShow kept.
void TfrmApordiasG::Rellenar(const QString&) { fill(gvb::json::kPorMes, ano->text().trimmed().toInt(), mes_); }
