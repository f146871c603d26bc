/*
 * Looks up registered forms by class name and reads or writes their fields by name. A property
 * declared below QWidget is tried first, otherwise a child control of that objectName. Every
 * misuse goes through fail as std::logic_error.
 */
#include "core/FormFields.h"

#include "core/Menu.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <stdexcept>

namespace gvb::forms {

namespace {

[[noreturn]] void fail(const QString& text) { throw std::logic_error(text.toStdString()); }

QMetaProperty declared(const QObject& form, const char* name) {
    const QMetaObject* m = form.metaObject();
    const int i = m->indexOfProperty(name);
    // Only a property the form's own classes declare: QObject's and QWidget's own (objectName,
    // enabled...) are not fields a caller sets.
    if (i < QWidget::staticMetaObject.propertyCount()) return {};
    return m->property(i);
}

}  // namespace

TForm& form(const QString& className) {
    auto* made = ui::FormRegistry::instance().get(className);
    if (!made) fail(className + QStringLiteral(" is not registered"));
    auto* f = qobject_cast<TForm*>(made);
    if (!f) fail(className + QStringLiteral(" is not a form"));
    return *f;
}

ValueEditor& valueEditor(const QString& className) {
    // dynamic_cast rather than qobject_cast, because ValueEditor is a plain interface and not a
    // QObject.
    auto* e = dynamic_cast<ValueEditor*>(&form(className));
    if (!e) fail(className + QStringLiteral(" is no value editor"));
    return *e;
}

void setField(QObject& target, const char* name, const QVariant& value) {
    const QMetaProperty p = declared(target, name);
    if (p.isValid()) {
        QVariant v = value;
        // Converting first lets a text such as "3" reach an int property like MISION; a failed
        // conversion or write throws.
        if (!v.convert(p.metaType()) || !p.write(&target, v))
            fail(QStringLiteral("%1.%2 does not take %3")
                     .arg(target.metaObject()->className(), QLatin1String(name), value.toString()));
        return;
    }
    auto* w = qobject_cast<QWidget*>(&target);
    if (!w) fail(QStringLiteral("%1 has no field %2").arg(target.metaObject()->className(), QLatin1String(name)));
    menu::setText(*w, QLatin1String(name), value.toString());
}

QVariant field(const QObject& target, const char* name) {
    const QMetaProperty p = declared(target, name);
    if (p.isValid()) return p.read(&target);
    // findChild searches every descendant. No match gives null, which fails each cast below and
    // reaches fail.
    const QWidget* w = target.findChild<QWidget*>(QLatin1String(name));
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    // fail never returns, so no value is needed after it.
    fail(QStringLiteral("%1 has no field %2").arg(target.metaObject()->className(), QLatin1String(name)));
}

}  // namespace gvb::forms
