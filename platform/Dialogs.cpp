#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace gvb::ui {

namespace {
QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs to, so it comes up above it: the modal form in front, else the active
// window (between two forms, while the focus moves, there may be no active window for a moment).
QWidget* opener() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

class QtDialogs : public DialogSink {
public:
    void message(const QString& title, const QString& text, Icon icon) override {
        QMessageBox box(qtIcon(icon), title.isEmpty() ? QApplication::applicationName() : title, text,
                        QMessageBox::Ok, opener());
        box.exec();
    }
    bool confirm(const QString& title, const QString& text, Icon icon, bool defaultYes) override {
        QMessageBox box(qtIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, opener());
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    void error(const QString& text) override { message(QApplication::applicationName(), text, Icon::Error); }
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& value, int maxLength,
                                 bool password) override {
        QInputDialog d(opener());
        d.setWindowTitle(title);
        d.setLabelText(prompt);
        d.setTextValue(value);
        d.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
        if (maxLength > 0)
            if (auto* edit = d.findChild<QLineEdit*>()) edit->setMaxLength(maxLength);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        QString t = d.textValue();
        if (maxLength > 0) t.truncate(maxLength);
        return t;
    }
    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(opener(), title, dir, filter);
    }
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(opener(), title, dir, filter);
    }
    QString folder(const QString& title, const QString& dir) override {
        return QFileDialog::getExistingDirectory(opener(), title, dir);
    }
    void notice(const QString& text) override {
        if (openNotice_ && openNotice_->isVisible()) {   // a closed one may wait for its deletion
            openNotice_->setText(text);
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok,
                                    opener());
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        openNotice_ = box;
        box->show();
    }

private:
    QPointer<QMessageBox> openNotice_;
};

QtDialogs qtDialogs;
DialogSink* current = &qtDialogs;
}  // namespace

DialogSink& dialogSink() { return *current; }
void setDialogSink(DialogSink* sink) { current = sink ? sink : &qtDialogs; }

DialogRecorder::DialogRecorder() : previous_(&dialogSink()) { setDialogSink(this); }
DialogRecorder::~DialogRecorder() { setDialogSink(previous_ == this ? nullptr : previous_); }

QStringList DialogRecorder::texts() const {
    QStringList l;
    for (const auto& e : events) l << e.text;
    return l;
}

QString DialogRecorder::last() const { return events.empty() ? QString() : events.back().text; }

int DialogRecorder::count(DialogEvent::Kind kind) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
}

void DialogRecorder::message(const QString& title, const QString& text, Icon icon) {
    events.push_back({DialogEvent::Message, title, text, icon, false, {}});
}

bool DialogRecorder::confirm(const QString& title, const QString& text, Icon icon, bool defaultYes) {
    events.push_back({DialogEvent::Confirm, title, text, icon, defaultYes, {}});
    if (confirmAnswers.empty()) return false;
    bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
}

void DialogRecorder::error(const QString& text) {
    events.push_back({DialogEvent::Error, QString(), text, Icon::Error, false, {}});
}

std::optional<QString> DialogRecorder::input(const QString& title, const QString& prompt, const QString& value,
                                             int maxLength, bool) {
    events.push_back({DialogEvent::Input, title, prompt, Icon::None, false, value});
    if (inputAnswers.empty()) return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    if (a && maxLength > 0) a->truncate(maxLength);
    return a;
}

void DialogRecorder::notice(const QString& text) {
    events.push_back({DialogEvent::Notice, QString(), text, Icon::Information, false, {}});
}

static QString nextFile(std::deque<QString>& q) {
    if (q.empty()) return {};
    QString a = q.front();
    q.pop_front();
    return a;
}

QString DialogRecorder::openFile(const QString& title, const QString& dir, const QString& filter) {
    events.push_back({DialogEvent::OpenFile, title, QString(), Icon::None, false, dir + u'|' + filter});
    return nextFile(fileAnswers);
}

QString DialogRecorder::saveFile(const QString& title, const QString& dir, const QString& filter) {
    events.push_back({DialogEvent::SaveFile, title, QString(), Icon::None, false, dir + u'|' + filter});
    return nextFile(fileAnswers);
}

QString DialogRecorder::folder(const QString& title, const QString& dir) {
    events.push_back({DialogEvent::Folder, title, QString(), Icon::None, false, dir});
    return nextFile(fileAnswers);
}

}  // namespace gvb::ui

using namespace gvb::ui;

void ShowMessage(const QString& text) { dialogSink().message(QString(), text, Icon::None); }
void ShowMessage(const QString& title, const QString& text, Icon icon) { dialogSink().message(title, text, icon); }
bool Confirm(const QString& title, const QString& text, Icon icon, bool defaultYes) {
    return dialogSink().confirm(title, text, icon, defaultYes);
}
void ShowError(const QString& text) { dialogSink().error(text); }
void ShowNotice(const QString& text) { dialogSink().notice(text); }
std::optional<QString> InputBox(const QString& title, const QString& prompt, const QString& value, int maxLength,
                                bool password) {
    return dialogSink().input(title, prompt, value, maxLength, password);
}
QString OpenFileDialog(const QString& title, const QString& dir, const QString& filter) {
    return dialogSink().openFile(title, dir, filter);
}
QString gvb::ui::safeFileName(QString name) {
    for (auto& c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127) c = u'_';
    return name;
}

QString SaveFileDialog(const QString& title, const QString& dir, const QString& filter) {
    return dialogSink().saveFile(title, dir, filter);
}
QString FolderDialog(const QString& title, const QString& dir) { return dialogSink().folder(title, dir); }
std::optional<QString> InputPassword(const QString& title, const QString& prompt, int maxLength) {
    return dialogSink().input(title, prompt, QString(), maxLength, true);
}
