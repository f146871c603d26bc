#include "sales/Apordias2.h"

#include "platform/Controls.h"

#include <QGridLayout>
#include <QLabel>

TfrmApordias2* frmApordias2 = nullptr;

TfrmApordias2::TfrmApordias2(QWidget* parent) : BalanceForm(parent, QStringLiteral("Dias"), QStringLiteral("#,##0.00")) {
    setCaption(QStringLiteral(".:: Cuadre x Dias ::."));
    Label3 = gvb::ui::named(new QLabel(this), QStringLiteral("Label3"));
    Label8 = gvb::ui::named(new QLabel(this), QStringLiteral("Label8"));
    Label10 = gvb::ui::named(new QLabel(this), QStringLiteral("Label10"));
    Label10->hide();
    auto* head = new QGridLayout;
    head->addWidget(Label4, 0, 0);
    head->addWidget(Label6, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this), 1, 0);
    head->addWidget(Label3, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("MES:"), this), 1, 2);
    head->addWidget(Label8, 1, 3);
    head->setColumnStretch(4, 1);
    layOut(head);
}

TfrmApordias2::~TfrmApordias2() {
    if (frmApordias2 == this) frmApordias2 = nullptr;
}

std::pair<QString, QString> TfrmApordias2::dayRange(const QString& year, const QString& month) {
    const QString m = year + QStringLiteral("-") + month;
    return {m + QStringLiteral("-01"), m + QStringLiteral("-31")};
}

void TfrmApordias2::FormShow() { Rellenar(); }

void TfrmApordias2::Rellenar(const QString&) {
    const auto [from, to] = dayRange(Label3->text(), Label8->text());
    fill(Label10->text(), QStringLiteral("day"), QStringLiteral("dia"), from, to);
}
