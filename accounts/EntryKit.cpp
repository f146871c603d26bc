#include "accounts/EntryKit.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/KeyFilter.h"
#include "platform/base/NumberMask.h"

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace gvb::acc {

void chargeAmountKeys(QLineEdit* amount) {
    gvb::ui::KeyFilter::install(amount, gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits() + QStringLiteral("-.")),
                                gvb::ui::KeyFilter::DropMessage, kOnlyNumbers);
}

bool amountRefused(const QString& typed) {
    if (!typed.isEmpty() && typed != QStringLiteral("0")) return false;
    ShowMessage(kAmountRefused);
    return true;
}

QString codeOf(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

bool paymentsAllowed(int modipago) { return modipago != 0 && modipago != 2; }
bool chargesAllowed(int modipago) { return modipago != 0 && modipago != 1; }

void enterMovesTo(std::initializer_list<QLineEdit*> from, QWidget* to) {
    for (QLineEdit* e : from)
        QObject::connect(e, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
}

bool fillDayList(TfrmData& d, gvb::ui::Grid& grid, QLabel* xb, const QString& statement) {
    xb->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement);
    if (!r) {
        grid.ClearRows();
        gvb::showFailure(r);
        return false;
    }
    gvb::Decimal sum;
    bool any = false;
    gvb::fillGrid(grid, *r.query(), [&](int) {
        sum = sum + r.query()->FieldByName(QStringLiteral("monto")).AsDecimal();
        any = true;
    });
    if (any) xb->setText(QString::fromStdString(gvb::formatFloat(kEntryMask.toStdString(), sum)));
    return true;
}

void leaveOpenerAsItWas(QLabel* handshake) {
    if (handshake) handshake->setText(QStringLiteral("X"));
}

QStringList paymentModes() {
    return {kCash, QStringLiteral("Tranferencia"), QStringLiteral("Deposito "), QStringLiteral("Cheque")};
}

void fillBankAccounts(TfrmData& d, QComboBox* accounts, QStringList& ids) {
    accounts->clear();
    ids.clear();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT banco_cuenta.id, banco.nombre_ban, banco_cuenta.nro_cuenta FROM banco_cuenta join banco on "
                       "(banco_cuenta.id_ban=banco.id) where banco_cuenta.cod_banca=") +
            d.Q(d.BDBANCA));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillCombo(*accounts, *r.query(), [&ids](gvb::Query& q) {
        ids << q.FieldByName(QStringLiteral("id")).AsString();
        return q.FieldByName(QStringLiteral("nombre_ban")).AsString().toUpper() + QStringLiteral(" **** ") +
               q.FieldByName(QStringLiteral("nro_cuenta")).AsString();
    });
    if (!ids.isEmpty()) accounts->setCurrentIndex(0);
}

EntryButtons layOutEntry(TForm* form, const QString& banner, const std::vector<EntryRow>& fields,
                         const std::vector<EntryRow>& figures, gvb::ui::Grid* list, QLabel* total,
                         std::function<void()> accept, std::function<void()> close) {
    auto* outer = new QVBoxLayout(form);
    auto* title = new QLabel(banner, form);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    outer->addWidget(title);
    auto* top = new QHBoxLayout;
    for (const auto* rows : {&fields, &figures}) {
        auto* column = new QFormLayout;
        for (const EntryRow& r : *rows) {
            if (r.caption) column->addRow(r.caption, r.field);
            else column->addRow(r.text, r.field);
        }
        top->addLayout(column, rows == &fields ? 1 : 0);
    }
    outer->addLayout(top);
    outer->addWidget(list, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), form));
    foot->addWidget(total);
    outer->addLayout(foot);
    gvb::ui::ButtonRow buttons(form);
    buttons.stretch();
    EntryButtons made;
    made.accept = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdBuscar"), std::move(accept));
    made.close = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), std::move(close));
    outer->addLayout(buttons.layout());
    return made;
}

}  // namespace gvb::acc
