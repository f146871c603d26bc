#pragma once
// The window manager's request to close a window that open forms keep from taking input. Every form
// is application-modal: while one is open, the windows under it (the main menu, the forms that opened
// it) take no input, and Qt drops a request to close such a window (the title bar's X, Alt+F4) before
// any widget sees it, so no closeEvent could answer. The request is caught where it arrives from the
// window system and answered with a message naming the open forms; nothing is closed, since a form
// may hold edits not yet saved.
//
// The answer is worked out from plain values (answerCloseRequest), so a test drives it on the
// offscreen platform; on X a native event filter, installed by the application object, hands it the
// client messages. On any other platform nothing is installed.
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QAbstractNativeEventFilter;
class QWindow;

namespace gvb::ui {

// A client message of the window system, as plain values (on X, a ClientMessage event).
struct ClientMessage {
    std::uint8_t responseType = 0;   // the event's type; its highest bit (sent by another client) is ignored
    std::uint32_t window = 0;        // the window it is addressed to
    std::uint32_t type = 0;          // its message type (an atom)
    std::uint32_t data0 = 0;         // the first of its 32-bit data (the protocol asked for)
};

// The atoms of a close request: the message type WM_PROTOCOLS with WM_DELETE_WINDOW as its datum.
struct CloseAtoms {
    std::uint32_t protocols = 0;
    std::uint32_t deleteWindow = 0;
};

inline constexpr std::uint8_t kClientMessage = 33;   // X's ClientMessage event type

// The modal windows that keep the window with this id from taking input, top-most first; empty when
// nothing blocks it or no window of the program has that id.
QList<QWindow*> blockingWindows(quint64 windowId);
// The message that names the open windows, one title a line: "Cierre primero las ventanas abiertas:\nA\nB".
QString closeFirstText(const QList<QWindow*>& open);

// True when the message is a request to close a window that modal windows block: the request is
// answered with the message (shown once the event has been handled; a request repeated while the
// message is waiting or showing adds no second one) and Qt does not see it. False leaves the
// message to Qt (another protocol, another message, a window that is not blocked).
bool answerCloseRequest(const ClientMessage& message, const CloseAtoms& atoms);

// Notes that a window is being shown: the stacking order of the modal windows follows the order in
// which they were shown, as Qt's own does. The application object calls it for every window.
void noteWindowShown(QWindow* window);

// The native event filter that hands X's close requests to answerCloseRequest; null on a platform
// other than X, or where the program was built without X's client library.
std::unique_ptr<QAbstractNativeEventFilter> makeCloseRequestFilter();

}   // namespace gvb::ui
