#include "network/SelePremia.h"

#include "network/ModifiRece.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QPushButton>

TfrmSelePremia* frmSelePremia = nullptr;

TfrmSelePremia::TfrmSelePremia(QWidget* parent)
    : TickChoice(parent, QStringLiteral("frmSelePremia"), QStringLiteral(".:: Seleccion Tipo de Premia ::.")) {}

TfrmSelePremia::~TfrmSelePremia() {
    if (frmSelePremia == this) frmSelePremia = nullptr;
}

void TfrmSelePremia::FormShow() {
    start();
    cmdAceptar->setEnabled(false);
    const QStringList codes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    QStringList items;
    for (const QString& c : codes) items << TfrmModifiRece::premiaText(c);
    const int at = codes.indexOf(trai->text());
    offer(items, codes, at >= 0 ? at : 2);
}

void TfrmSelePremia::chosen() {
    if (clicked() >= 0) gvb::ui::single<TfrmModifiRece>().s = QString::number(clicked());
}
