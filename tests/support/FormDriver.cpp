#include "tests/support/FormDriver.h"

#include "platform/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace gvb::test {

QMap<QString, QString> controlTexts(const QWidget& form) {
    QMap<QString, QString> m;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_")) continue;
        if (auto* d = qobject_cast<gvb::ui::DatePicker*>(w)) m[name] = d->Text();
        else if (auto* l = qobject_cast<QLabel*>(w)) m[name] = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) m[name] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) m[name] = c->currentText();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) m[name] = p->toPlainText();
        else if (auto* t = qobject_cast<QTextEdit*>(w)) m[name] = t->toPlainText();
        else if (auto* de = qobject_cast<QDateEdit*>(w)) m[name] = de->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            m[name] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return m;
}

FormDriver::FormDriver() : previous_(gvb::ui::modalHook()) {
    gvb::ui::setModalHook([this](TForm& f) { return run(f); });
}

FormDriver::~FormDriver() { gvb::ui::setModalHook(previous_); }

void FormDriver::next(Script script, int closeWith) { steps_.push_back({QString(), std::move(script), closeWith}); }

void FormDriver::when(const QString& form, Script script, int closeWith) {
    steps_.push_back({form, std::move(script), closeWith});
}

QStringList FormDriver::openedNames() const {
    QStringList l;
    for (const auto& o : openings) l << o.className;
    return l;
}

int FormDriver::run(TForm& form) {
    const QString cls = QString::fromLatin1(form.metaObject()->className());
    const std::size_t at = openings.size();
    openings.push_back({cls, form.objectName(), form.Caption(), controlTexts(form), false, 0});
    if (onOpen) onOpen(form);

    auto it = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) {
        return s.form.isEmpty() || s.form == cls || s.form == form.objectName();
    });
    if (it == steps_.end()) {
        openings[at].result = unscriptedResult;
        return unscriptedResult;
    }
    Step step = std::move(*it);
    steps_.erase(it);
    openings[at].scripted = true;
    // The script runs once the modal loop is going, as a user's actions would.
    // A form that closes itself before its loop runs (in FormShow) never gets to the script.
    // A FormShow that reads under the wait form turns a local event loop: the script waits, as the
    // user's commands do, until FormShow has returned.
    auto over = std::make_shared<bool>(false);
    auto start = std::make_shared<std::function<void()>>();
    *start = [&form, step, over, again = std::weak_ptr(start)] {
        if (*over) return;
        if (form.inFormShow()) {
            if (const auto s = again.lock()) QTimer::singleShot(1, &form, *s);
            return;
        }
        // A script whose path ends the program still closes its form, so no loop is left waiting.
        const auto close = qScopeGuard([&] {
            if (form.isVisible()) form.setModalResult(step.closeWith);
        });
        gvb::ui::guarded([&] { step.script(form); });
    };
    QTimer::singleShot(0, &form, *start);
    const int r = gvb::ui::runModalDefault(form);
    *over = true;
    openings[at].result = r;
    return r;
}

}  // namespace gvb::test
