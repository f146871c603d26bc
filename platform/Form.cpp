#include "platform/Form.h"

#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <exception>
#include <typeinfo>

namespace gvb::ui {

namespace {
ModalHook& hook() {
    static ModalHook h;
    return h;
}
}  // namespace

void setModalHook(ModalHook h) { hook() = std::move(h); }
ModalHook modalHook() { return hook(); }

namespace {
// Ends a form's modal loop when the form is hidden, however the program hid it. A hide the window
// system sends (the window minimized) leaves the form open: its loop goes on until it is closed.
class ModalLoopEnd : public QObject {
public:
    explicit ModalLoopEnd(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous()) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};
}  // namespace

// QDialog::exec() starts its loop only once show() has returned, so a form closed while it was being
// shown (FormShow closing it, or a notice inside FormShow) left exec() waiting for ever: the loop
// here starts only for a form still visible, and ends when the form is hidden.
int runModalDefault(TForm& form) {
    const bool wasModal = form.testAttribute(Qt::WA_ShowModal);
    form.setAttribute(Qt::WA_ShowModal, true);
    QPointer<TForm> alive(&form);
    QEventLoop loop;
    ModalLoopEnd end(loop);
    form.installEventFilter(&end);
    form.show();
    if (alive && form.isVisible()) loop.exec(QEventLoop::DialogExec);
    if (!alive) return mrCancel;
    form.removeEventFilter(&end);
    form.setAttribute(Qt::WA_ShowModal, wasModal);
    return form.result();
}

QString currentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        return what.isEmpty() ? QString::fromLatin1(typeid(e).name()) : what;
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

ButtonRow::ButtonRow(TForm* form) : form_(form), layout_(new QHBoxLayout) {}

QPushButton* ButtonRow::add(const QString& text, const QString& name, std::function<void()> click) {
    auto* b = named(new QPushButton(text, form_), name);
    b->setAutoDefault(false);
    if (click) form_->on(b, &QPushButton::clicked, std::move(click));
    layout_->addWidget(b);
    return b;
}

void ButtonRow::addWidget(QWidget* widget, int stretch) { layout_->addWidget(widget, stretch); }

PopupMenu::PopupMenu(TForm* form, QWidget* owner) : form_(form), owner_(owner) {
    owner_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction* PopupMenu::add(const QString& text, const QString& name, std::function<void()> triggered) {
    auto* a = named(new QAction(text, form_), name);
    owner_->addAction(a);
    if (triggered) form_->on(a, &QAction::triggered, std::move(triggered));
    return a;
}

void ButtonRow::stretch() { layout_->addStretch(1); }

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ProgramEnded&) {
        throw;   // not an error: the program is ending, the path stops here
    } catch (...) {
        ShowError(currentExceptionText());
    }
}

}  // namespace gvb::ui

TForm::TForm(QWidget* parent) : QDialog(parent) {}
TForm::~TForm() = default;

// Once the program is ending no form opens, and a form whose loop returned because of the ending
// hands the ending on to the level that opened it.
int TForm::ShowModal() {
    if (gvb::ui::runEnding()) throw gvb::ProgramEnded(gvb::ui::runEndCode());
    if (inModal_ || isVisible()) return gvb::ui::mrNone;
    inModal_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inModal_};
    setResult(gvb::ui::mrNone);
    auto& h = gvb::ui::hook();
    const int result = h ? h(*this) : gvb::ui::runModalDefault(*this);
    if (gvb::ui::runEnding()) throw gvb::ProgramEnded(gvb::ui::runEndCode());
    return result;
}

// A form without a parent widget is a window of its own: the window manager would stack it by its
// own rules, under the main menu (which stays on top) or under the form that opened it. Made
// transient for its opener, it comes up above that window, in its layer, and takes the focus. The
// opener is the modal form in front (every form opens from one), else the active window.
void TForm::stayAboveOpener() {
    if (parentWidget() || !windowHandle()) return;
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener || opener == this) opener = QApplication::activeWindow();
    if (!opener || opener == this || !opener->isVisible() || !opener->window()->windowHandle()) return;
    windowHandle()->setTransientParent(opener->window()->windowHandle());
}

QSize TForm::contentsSize() const {
    QSize want = sizeHint().expandedTo(minimumSizeHint());
    // The title shows whole, beside the frame's buttons.
    want.setWidth(std::max(want.width(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleFrame));
    if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size());
    return want.boundedTo(maximumSize());
}

// A form opens at least as large as its contents ask: every control shows, a grid's columns fit or
// scroll, and the title is not cut. A larger size given by the form stays; a maximised form is left.
void TForm::fitContents() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QSize want = contentsSize();
    if (width() < want.width() || height() < want.height()) resize(size().expandedTo(want));
}

namespace {
// The size each form had when it last closed, by class and name (a form made anew at every opening
// is the same form to the user): it opens at that size again.
std::map<QString, QSize>& lastSizes() {
    static std::map<QString, QSize> sizes;
    return sizes;
}
QString sizeKey(const TForm& f) { return QString::fromLatin1(f.metaObject()->className()) + u'/' + f.objectName(); }
}  // namespace

// The first time a form opens it fits its contents; afterwards it opens at the size it had when it
// last closed, the one the user gave it.
void TForm::openAtSize() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const auto it = lastSizes().find(sizeKey(*this));
    if (it == lastSizes().end()) return fitContents();
    resize(it->second.expandedTo(minimumSize()).boundedTo(maximumSize()));
}

void TForm::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        stayAboveOpener();
        openAtSize();
    }
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        const QSize opened = size();
        showing_ = true;
        inFormShow_ = true;
        gvb::ui::guarded([this] { FormShow(); });
        inFormShow_ = false;
        // A load that waits (a notice, a statement in a query thread) turns the event loop before the
        // window is on the screen: the window system's answer to its creation, at Qt's first size, can
        // come in then and shrink it back. The size it opened at is given again, now and once the
        // window system has answered.
        keepOpenedSize(opened);
        QTimer::singleShot(0, this, [this, opened] { keepOpenedSize(opened); });
    }
}

void TForm::keepOpenedSize(const QSize& opened) {
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    if (width() < opened.width() || height() < opened.height()) resize(size().expandedTo(opened));
}

void TForm::done(int r) {
    if (isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) lastSizes()[sizeKey(*this)] = size();
    gvb::ui::guarded([this] { FormClose(); });
    showing_ = false;
    QDialog::done(r);
}
