#include "network/SelePremia.h"

#include "network/ModifiRece.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelePremia* frmSelePremia = nullptr;

TfrmSelePremia::TfrmSelePremia(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmSelePremia"));
    setCaption(QStringLiteral(".:: Seleccion Tipo de Premia ::."));
    listado = named(new gvb::ui::CheckList(this), QStringLiteral("listado"));
    Memo1 = named(new gvb::ui::Memo(this), QStringLiteral("Memo1"));
    gru = named(new QLabel(this), QStringLiteral("gru"));
    trai = named(new QLabel(this), QStringLiteral("trai"));
    gru2 = named(new QLabel(this), QStringLiteral("gru2"));
    xx = named(new QLabel(this), QStringLiteral("xx"));
    Memo1->hide();
    for (QLabel* l : {gru, trai, gru2, xx}) l->hide();

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(listado, 1);
    outer->addLayout(buttons.layout());

    on(listado, &gvb::ui::CheckList::ClickCheck, [this](int index, bool) { listadoClickCheck(index); });
}

TfrmSelePremia::~TfrmSelePremia() {
    if (frmSelePremia == this) frmSelePremia = nullptr;
}

void TfrmSelePremia::FormShow() {
    cmdAceptar->setEnabled(false);
    clicked_ = -1;
    xx->clear();
    gru2->setText(gru->text());
    const QStringList codes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    QStringList items;
    for (const QString& c : codes) items << TfrmModifiRece::premiaText(c);
    ticking_ = true;
    listado->setItems(items);
    Memo1->setLines(codes);
    const int at = codes.indexOf(trai->text());
    listado->setChecked(at >= 0 ? at : 2, true);
    ticking_ = false;
}

void TfrmSelePremia::listadoClickCheck(int index) {
    if (ticking_ || index < 0 || index >= listado->Count()) return;
    ticking_ = true;
    cmdAceptar->setEnabled(true);
    listado->setAllChecked(false);
    listado->setChecked(index, true);
    ticking_ = false;
    clicked_ = index;
    xx->setText(listado->item(index)->text());
}

void TfrmSelePremia::cmdAceptarClick() {
    gru2->setText(xx->text());
    if (clicked_ >= 0) gvb::ui::single<TfrmModifiRece>().s = QString::number(clicked_);
    setModalResult(gvb::ui::mrOk);
}

void TfrmSelePremia::cmdCerrarClick() {
    gru2->setText(gru->text());
    setModalResult(gvb::ui::mrCancel);
}
