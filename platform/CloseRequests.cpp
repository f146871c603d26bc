#include "platform/CloseRequests.h"

#include "platform/Dialogs.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QVariant>
#include <QWindow>

#include <algorithm>

// GVB_HAVE_XCB is defined for the widget kit where X's client library was found (CMakeLists.txt).
#if defined(GVB_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#define GVB_CLOSE_REQUESTS_ON_X 1
#endif

namespace gvb::ui {

namespace {

constexpr char kShownAt[] = "gvb_shownAt";
quint64 shownCount = 0;
bool answering = false;   // a message for a close request is waiting or showing

quint64 shownAt(const QWindow* w) { return w->property(kShownAt).toULongLong(); }

// Qt's rule for a modal window m and a window w under it: w is not blocked by m when it is m or one of
// m's own (transient) windows; an application-modal m blocks every other window, a window-modal one
// the windows it belongs to.
bool freeUnder(const QWindow* m, const QWindow* w) { return m == w || m->isAncestorOf(w, QWindow::IncludeTransients); }
bool blocks(const QWindow* m, const QWindow* w) {
    if (m->modality() == Qt::ApplicationModal) return true;
    return m->modality() == Qt::WindowModal && w->isAncestorOf(m, QWindow::IncludeTransients);
}

}   // namespace

void noteWindowShown(QWindow* window) {
    if (window) window->setProperty(kShownAt, ++shownCount);
}

QList<QWindow*> blockingWindows(quint64 windowId) {
    if (windowId == 0) return {};
    QWindow* target = nullptr;
    QList<QWindow*> modal;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible()) continue;
        // (winId() would make a native window for one that has none: only windows that have one)
        if (w->handle() && w->winId() == windowId) target = w;
        if (w->modality() != Qt::NonModal) modal << w;
    }
    if (!target) return {};
    std::stable_sort(modal.begin(), modal.end(), [](QWindow* a, QWindow* b) { return shownAt(a) > shownAt(b); });
    QList<QWindow*> open;
    for (QWindow* m : modal) {
        if (freeUnder(m, target)) break;
        if (blocks(m, target)) open << m;
    }
    return open;
}

QString closeFirstText(const QList<QWindow*>& open) {
    QStringList titles;
    for (const QWindow* w : open)
        if (!w->title().trimmed().isEmpty()) titles << w->title().trimmed();
    const QString text = QStringLiteral("Cierre primero las ventanas abiertas");
    // One title a line: the titles carry their own marks (".:: Banca Principal ::.").
    return titles.isEmpty() ? text + u'.' : text + QStringLiteral(":\n") + titles.join(u'\n');
}

bool answerCloseRequest(const ClientMessage& message, const CloseAtoms& atoms) {
    if ((message.responseType & 0x7f) != kClientMessage) return false;
    if (atoms.protocols == 0 || message.type != atoms.protocols || message.data0 != atoms.deleteWindow) return false;
    const QList<QWindow*> open = blockingWindows(message.window);
    if (open.isEmpty()) return false;
    if (answering) return true;   // the window manager asked again: the message is on its way
    answering = true;
    // Shown once the window system's event has been handled, not from inside its dispatch; the
    // names are taken then, as the forms stand when the box comes up.
    QMetaObject::invokeMethod(
        qApp,
        [window = message.window] {
            const auto done = qScopeGuard([] { answering = false; });
            const QList<QWindow*> still = blockingWindows(window);
            if (!still.isEmpty()) ShowMessage(QString(), closeFirstText(still), Icon::Information);
        },
        Qt::QueuedConnection);
    return true;
}

#ifdef GVB_CLOSE_REQUESTS_ON_X
namespace {

class CloseRequestFilter final : public QAbstractNativeEventFilter {
public:
    explicit CloseRequestFilter(CloseAtoms atoms) : atoms_(atoms) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->format != 32) return false;
        return answerCloseRequest({event->response_type, m->window, m->type, m->data.data32[0]}, atoms_);
    }

private:
    CloseAtoms atoms_;
};

std::uint32_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return 0;
    const std::uint32_t a = reply->atom;
    std::free(reply);
    return a;
}

}   // namespace

std::unique_ptr<QAbstractNativeEventFilter> makeCloseRequestFilter() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return nullptr;
    const CloseAtoms atoms{atom(c, "WM_PROTOCOLS"), atom(c, "WM_DELETE_WINDOW")};
    if (!atoms.protocols || !atoms.deleteWindow) return nullptr;
    return std::make_unique<CloseRequestFilter>(atoms);
}
#else
std::unique_ptr<QAbstractNativeEventFilter> makeCloseRequestFilter() { return nullptr; }
#endif

}   // namespace gvb::ui
