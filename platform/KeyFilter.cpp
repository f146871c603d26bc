/*
 * Filters the keys typed into widgets. Each key press becomes one character through typedChar, is
 * checked against the accept function, and is dropped according to the refusal mode when refused.
 * The list-of-characters constructor wraps the list in an accept function. install() creates the
 * filter owned by the widget and attaches it, which also records it in a widget property so that
 * of() can find it later.
 */
#include "platform/KeyFilter.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace gvb::ui {

KeyFilter::KeyFilter(const QString& allowed, Refusal refusal, const QString& message, QObject* parent)
    : KeyFilter(Accept([allowed](QChar c) { return allowed.contains(c); }), refusal, message, parent) {}

KeyFilter::KeyFilter(Accept accept, Refusal refusal, const QString& message, QObject* parent)
    : QObject(parent), accept_(std::move(accept)), refusal_(refusal), message_(message) {}

namespace {
const char* const kFilterProperty = "gvbKeyFilter";
}

KeyFilter* KeyFilter::install(QWidget* widget, const QString& allowed, Refusal refusal, const QString& message) {
    auto* f = new KeyFilter(allowed, refusal, message, widget);
    f->attach(widget);
    return f;
}

KeyFilter* KeyFilter::install(QWidget* widget, Accept accept, Refusal refusal, const QString& message) {
    auto* f = new KeyFilter(std::move(accept), refusal, message, widget);
    f->attach(widget);
    return f;
}

void KeyFilter::attach(QWidget* widget) {
    widget->installEventFilter(this);
    widget->setProperty(kFilterProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

KeyFilter* KeyFilter::of(const QWidget* widget) {
    // A widget with no such property, or another object stored there, gives nullptr through
    // qobject_cast.
    return qobject_cast<KeyFilter*>(widget->property(kFilterProperty).value<QObject*>());
}

KeyFilter* KeyFilter::clone(QObject* parent) const { return new KeyFilter(accept_, refusal_, message_, parent); }

QString KeyFilter::digits() { return QStringLiteral("0123456789"); }
QString KeyFilter::withControl(const QString& chars) { return chars + QChar(8) + QChar(13); }

QString KeyFilter::codeChars() {
    return withControl(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + digits() + QChar(7));
}

namespace {
// The character a key types, as the filter sees it; a null character for keys that type nothing.
QChar typedChar(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    default: break;
    }
    // Backspace and Enter are checked before this test, so Ctrl+Backspace still counts as
    // character 8.
    if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return {};   // shortcuts (copy, paste...)
    const QString t = k->text();
    // Text of several characters, or a non-printing one, types nothing as far as the filter is
    // concerned, so it passes.
    if (t.size() != 1 || !t[0].isPrint()) return {};
    return t[0];
}
}  // namespace

bool KeyFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    QChar c = typedChar(k);
    if (c.isNull() || accept_(c)) return false;
    switch (refusal_) {
    case Drop: break;
    case DropBeep: QApplication::beep(); break;
    case DropMessage: ShowMessage(message_); break;
    }
    // Returning true consumes the key, so the widget never receives the refused character.
    return true;
}

}  // namespace gvb::ui
