#include "core/Pickers.h"

#include "core/BuscoAge.h"
#include "core/BuscoRece.h"
#include "core/Data.h"
#include "platform/FormRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>


namespace gvb {

namespace {

PickerAnswer run(ListPicker& p, const PickerRequest& r, QLabel* bank) {
    const QPoint at = (r.caller ? r.caller->pos() : QPoint()) + QPoint(r.dx, r.dy);
    p.el_sql->setText(r.sql);
    p.xleft->setText(QString::number(at.x()));
    p.xtop->setText(QString::number(at.y()));
    p.xtodo->setText(r.todo);
    p.ShowModal();
    PickerAnswer a;
    a.text = p.agencia->text();
    a.code = TfrmData::mino(a.text);
    if (bank && a.chosen()) a.bank = bank->text();
    return a;
}

template <typename Pick>
PickerAnswer fromButton(QAbstractButton* button, QLineEdit* codeBox, Pick pick) {
    button->setText(QStringLiteral("..Espere un Momento..."));
    PickerAnswer a;
    try {
        a = pick();
    } catch (...) {
        button->setText(codeBox->text());
        throw;
    }
    if (a.chosen()) codeBox->setText(a.text);
    button->setText(codeBox->text());
    return a;
}

}  // namespace

PickerAnswer pickReceiver(const PickerRequest& request) {
    return run(ui::single<TfrmBuscoRece>(), request, nullptr);
}

PickerAnswer pickAgency(const PickerRequest& request) {
    auto& p = ui::single<TfrmBuscoAge>();
    return run(p, request, p.rece);
}

PickerAnswer pickReceiver(QAbstractButton* button, QLineEdit* codeBox, const PickerRequest& request) {
    return fromButton(button, codeBox, [&] { return pickReceiver(request); });
}

PickerAnswer pickAgency(QAbstractButton* button, QLineEdit* codeBox, const PickerRequest& request) {
    return fromButton(button, codeBox, [&] { return pickAgency(request); });
}

}  // namespace gvb
