#pragma once
// Key filters of edits: which typed characters an edit takes and what happens to the others.
// A typed character is checked as it arrives (Backspace counts as the character 8 and Enter as 13,
// so a filter may refuse them too); keys that type nothing (arrows, Delete, Tab, function keys)
// always pass. A refused character is dropped: silently, with a beep, or with a message through the
// dialogs facade; it is never replaced by another. An amount is no KeyFilter's business: it is an
// AmountBox (platform/AmountBox.h).
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace gvb::ui {

class KeyFilter : public QObject {
    Q_OBJECT
public:
    enum Refusal { Drop, DropBeep, DropMessage };
    using Accept = std::function<bool(QChar)>;

    // `allowed` lists every character taken; include '\b' and '\r' for Backspace and Enter.
    KeyFilter(const QString& allowed, Refusal refusal, const QString& message = {}, QObject* parent = nullptr);
    KeyFilter(Accept accept, Refusal refusal, const QString& message = {}, QObject* parent = nullptr);

    // Installs a filter on a widget (an edit, a combo's edit, a grid's cell editor); the widget owns it.
    static KeyFilter* install(QWidget* widget, const QString& allowed, Refusal refusal, const QString& message = {});
    static KeyFilter* install(QWidget* widget, Accept accept, Refusal refusal, const QString& message = {});
    // The same rule on one more widget.
    void attach(QWidget* widget);
    // The filter installed on or attached to a widget, or nullptr.
    static KeyFilter* of(const QWidget* widget);
    KeyFilter* clone(QObject* parent) const;

    bool accepts(QChar c) const { return accept_(c); }
    Refusal refusal() const { return refusal_; }

    // Ready-made sets.
    static QString digits();                 // "0".."9"
    static QString withControl(const QString& chars);   // chars plus Backspace and Enter
    static QString codeChars();              // a code: ASCII letters and digits, Bell, Backspace and Enter

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Accept accept_;
    Refusal refusal_;
    QString message_;
};

}  // namespace gvb::ui
