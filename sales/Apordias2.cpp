#include "sales/Apordias2.h"

#include "platform/Controls.h"

#include <QGridLayout>
#include <QLabel>

TfrmApordias2* frmApordias2 = nullptr;

TfrmApordias2::TfrmApordias2(QWidget* parent) : BalanceForm(parent, QStringLiteral("Dias"), QStringLiteral("#,##0.00")) {
    setCaption(QStringLiteral(".:: Cuadre x Dias ::."));
    anoTexto = gvb::ui::named(new QLabel(this), QStringLiteral("anoTexto"));
    mesTexto = gvb::ui::named(new QLabel(this), QStringLiteral("mesTexto"));
    tablaHistorico = gvb::ui::named(new QLabel(this), QStringLiteral("tablaHistorico"));
    tablaHistorico->hide();
    auto* head = new QGridLayout;
    head->addWidget(codigo, 0, 0);
    head->addWidget(nombre, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this), 1, 0);
    head->addWidget(anoTexto, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("MES:"), this), 1, 2);
    head->addWidget(mesTexto, 1, 3);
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
    const auto [from, to] = dayRange(anoTexto->text(), mesTexto->text());
    fill(tablaHistorico->text(), QStringLiteral("day"), QStringLiteral("dia"), from, to);
}
