#pragma once
// Every message box, confirmation, input box and file chooser of the console goes through here.
// Forms never call QMessageBox, QInputDialog or QFileDialog themselves. In tests a recorder takes
// the place of the real boxes: it keeps every text shown and answers from a script, so no test
// ever blocks on a modal box.
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace gvb::ui {

enum class Icon { None, Information, Warning, Error, Question };

struct DialogEvent {
    enum Kind { Message, Confirm, Error, Input, OpenFile, SaveFile, Folder, Notice } kind;
    QString title;
    QString text;                 // the message, the question, the input's prompt
    Icon icon = Icon::None;
    bool defaultYes = false;      // confirmations: "yes" is the default button
    QString detail;               // an input's first value, a chooser's folder and filter
};

// What shows the boxes. The default one uses Qt's own dialogs.
class DialogSink {
public:
    virtual ~DialogSink() = default;
    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    virtual bool confirm(const QString& title, const QString& text, Icon icon, bool defaultYes) = 0;
    virtual void error(const QString& text) = 0;
    virtual std::optional<QString> input(const QString& title, const QString& prompt, const QString& value,
                                         int maxLength, bool password) = 0;
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString folder(const QString& title, const QString& dir) = 0;
    // A notice that does not wait (ShowNotice); a sink without one shows it as a message.
    virtual void notice(const QString& text) { message(QString(), text, Icon::Information); }
};

DialogSink& dialogSink();
void setDialogSink(DialogSink* sink);   // nullptr restores Qt's dialogs

// For tests: records every box and answers confirmations, inputs and file choosers from queues.
// An unanswered confirmation answers "no", an unanswered input cancels, an unanswered chooser
// cancels; each of those is recorded like any other box. Installs itself while alive.
class DialogRecorder : public DialogSink {
public:
    DialogRecorder();
    ~DialogRecorder() override;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;     // open, save and folder choosers alike; "" cancels
    std::vector<DialogEvent> events;
    QStringList texts() const;           // the texts of every box, in order
    QString last() const;                // the text of the last box ("" when none)
    int count(DialogEvent::Kind kind) const;
    void clear() { events.clear(); }

    void message(const QString& title, const QString& text, Icon icon) override;
    bool confirm(const QString& title, const QString& text, Icon icon, bool defaultYes) override;
    void error(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& value,
                                 int maxLength, bool password) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString folder(const QString& title, const QString& dir) override;
    void notice(const QString& text) override;

private:
    DialogSink* previous_;
};

}  // namespace gvb::ui

// The calls forms use.
void ShowMessage(const QString& text);
void ShowMessage(const QString& title, const QString& text, gvb::ui::Icon icon);
// A yes/no box; true for "yes". The title is the form's own ("Advertencia", "Información", ...).
bool Confirm(const QString& title, const QString& text, gvb::ui::Icon icon = gvb::ui::Icon::Question,
             bool defaultYes = true);
// A notice of a form that refreshes itself: it does not wait for an answer and does not take the
// focus from what the user is typing; at most one is open, and a new notice replaces its text.
void ShowNotice(const QString& text);
// The error box that stands in for an exception that escaped an event handler.
void ShowError(const QString& text);
// A text input box; std::nullopt when cancelled. maxLength > 0 cuts the text.
std::optional<QString> InputBox(const QString& title, const QString& prompt, const QString& value = {},
                                int maxLength = 0, bool password = false);
QString OpenFileDialog(const QString& title, const QString& dir, const QString& filter);
QString SaveFileDialog(const QString& title, const QString& dir, const QString& filter);
namespace gvb::ui {
// A file name made from a title or caption, the one way a default file name is derived (a print's
// PDF, an exported workbook): path separators and control characters become "_", so
// "Rpte. Gral. Cargo Var/Pagos" names a file in the folder chosen, not a folder that is not there.
QString safeFileName(QString name);
}   // namespace gvb::ui
QString FolderDialog(const QString& title, const QString& dir);
// A password box: what is typed is not shown.
std::optional<QString> InputPassword(const QString& title, const QString& prompt, int maxLength = 0);
