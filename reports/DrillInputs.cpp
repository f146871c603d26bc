#include "reports/DrillInputs.h"

#include "core/FormFields.h"
#include "core/Menu.h"
#include "core/base/Scope.h"
#include "core/base/Data.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"

#include <QPointer>

#include <stdexcept>

namespace gvb::rep {

int openTicketDetail(const TicketDetailInput& input) {
    TForm& form = forms::form(kTicketDetailClass);
    if (auto* target = dynamic_cast<TicketDetailTarget*>(&form)) {
        target->setInput(input);
    } else {
        // The detail's hidden fields, by name: the date as the short date text its label holds;
        // bandera only when the opener gives one (otherwise the detail keeps its own).
        forms::setField(form, "codigo", input.codigo);
        forms::setField(form, "agencia", input.agencia);
        forms::setField(form, "fecha", shortDate(input.fecha));
        forms::setField(form, "ticket", input.ticket);
        if (input.bandera) forms::setField(form, "bandera", *input.bandera);
    }
    return form.ShowModal();
}

bool openNumberSearch(const NumberSearchInput& input) {
    if (!ui::FormRegistry::instance().openable(kNumberSearchClass)) return false;
    TForm& form = forms::form(kNumberSearchClass);
    if (auto* target = dynamic_cast<NumberSearchTarget*>(&form)) {
        target->setInput(input);
    } else {
        const bool all = input.receiver == scope::kHeadOfficeCode;
        forms::setField(form, "xbr", input.receiver + u' ');
        forms::setField(form, "cLoteriar", all ? scope::kAllReceivers : input.receiver + u' ');
        menu::setDate(form, QStringLiteral("fecha"), input.fecha);
        forms::setField(form, "cLoteria", input.lottery);
        forms::setField(form, "cNumero", input.number);
        forms::setField(form, "marca", QStringLiteral("X"));
    }
    form.ShowModal();
    return true;
}

TForm* registeredForm(const QString& className) {
    if (!ui::FormRegistry::instance().openable(className)) return nullptr;
    return &forms::form(className);
}

void throwNoInput(const QString& className) {
    throw std::logic_error(className.toStdString() + ": the form does not take this input");
}

int showModal(TForm& form) { return form.ShowModal(); }

QString MonthsInput::scopePart(const TfrmData& d) const {
    if (!subBank.isEmpty()) return agencyCondition(d, subBank);
    return lotteryClassCondition(d, lotteryClass);
}

int openLevel(const QString& className, QWidget* owner, const std::function<void(TForm&)>& setup) {
    auto& registry = ui::FormRegistry::instance();
    // A level of the owner's own class: the owner is the current instance again once this one closes.
    const QPointer<QObject> before = registry.existing(className);
    QObject* made = registry.create(className);
    QPointer<TForm> form = qobject_cast<TForm*>(made);
    if (!form) {
        delete made;
        return -1;
    }
    if (owner) form->setParent(owner, form->windowFlags() | Qt::Dialog);
    struct DeleteAfter {
        QPointer<TForm>& f;
        const QString& name;
        const QPointer<QObject>& before;
        ~DeleteAfter() {
            delete f.data();
            ui::FormRegistry::instance().makeCurrent(name, before.data());
        }
    } deleteAfter{form, className, before};
    if (setup) setup(*form);
    return form->ShowModal();
}

}  // namespace gvb::rep
