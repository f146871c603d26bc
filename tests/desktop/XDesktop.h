#pragma once
// A virtual X screen with a window manager for the desktop tests, and what the window manager says
// about the windows on it: their stacking order and the active one (read with xprop).
#include <QList>
#include <QProcess>
#include <QString>

namespace gvb::test {

class XDesktop {
public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Starts Xvfb on the first free display from :90 and openbox on it; false with error() set.
    bool start();
    QString display() const { return display_; }
    QString error() const { return error_; }

private:
    QProcess xvfb_, wm_;
    QString display_, error_;
};

// The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING) and the active one
// (_NET_ACTIVE_WINDOW), on the display of DISPLAY.
QList<quint64> stackingOrder();
quint64 activeWindow();

}  // namespace gvb::test
