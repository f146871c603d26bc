#include "tests/desktop/XDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace gvb::test {

namespace {

// The window ids of a root window property, as xprop prints them ("... window id # 0x1, 0x2").
QList<quint64> rootWindows(const QString& display, const char* property) {
    QProcess p;
    QStringList args{QStringLiteral("-root"), QString::fromLatin1(property)};
    if (!display.isEmpty()) args.prepend(display), args.prepend(QStringLiteral("-display"));
    p.start(QStringLiteral("xprop"), args);
    if (!p.waitForFinished(5000) || p.exitCode() != 0) return {};
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const int hash = out.indexOf(u'#');
    QList<quint64> ids;
    if (hash < 0) return ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out.mid(hash)); it.hasNext();) ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QThread::msleep(50);
    }
    return done();
}

}  // namespace

XDesktop::~XDesktop() {
    for (QProcess* p : {&wm_, &xvfb_}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill(), p->waitForFinished(3000);
    }
}

// A display number is taken when its lock or socket file exists, or when a server of another root
// (a chroot sharing this network namespace) holds its abstract socket, which has no file here.
static bool displayTaken(int n) {
    if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        return true;
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (!sockets.open(QIODevice::ReadOnly)) return false;
    const QByteArray name = QStringLiteral("@/tmp/.X11-unix/X%1").arg(n).toLatin1();
    for (const QByteArray& line : sockets.readAll().split('\n'))
        if (line.endsWith(" " + name)) return true;
    return false;
}

bool XDesktop::start() {
    // The first free display number; another run starting at the same moment may take it first,
    // and then the next free one is tried.
    bool opened = false;
    for (int n = 90, tries = 0; n < 190 && tries < 5 && !opened; ++n) {
        if (displayTaken(n)) continue;
        ++tries;
        display_ = QStringLiteral(":%1").arg(n);
        xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb_.start(QStringLiteral("Xvfb"), {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(5000)) return error_ = QStringLiteral("Xvfb did not start (is it installed?)"), false;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        opened = waitFor([&] { return QFile::exists(socket) || xvfb_.state() == QProcess::NotRunning; }, 30000) &&
                 xvfb_.state() == QProcess::Running;
        if (!opened && xvfb_.state() != QProcess::NotRunning) xvfb_.kill(), xvfb_.waitForFinished(3000);
    }
    if (!opened) return error_ = QStringLiteral("Xvfb could not open a display"), false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    wm_.setProcessEnvironment(env);
    wm_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    wm_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!wm_.waitForStarted(5000)) return error_ = QStringLiteral("openbox did not start (is it installed?)"), false;
    // The window manager is ready once it announces itself on the root window (a machine busy with
    // other tests may take well over 10 s to start it).
    const bool taken = waitFor(
        [&] { return wm_.state() == QProcess::NotRunning || !rootWindows(display_, "_NET_SUPPORTING_WM_CHECK").isEmpty(); },
        45000);
    if (wm_.state() == QProcess::NotRunning)
        return error_ = QStringLiteral("openbox ended on display %1 (exit code %2)").arg(display_).arg(wm_.exitCode()),
               false;
    if (!taken) return error_ = QStringLiteral("openbox did not take display %1 in 45 s").arg(display_), false;
    return true;
}

QList<quint64> stackingOrder() { return rootWindows({}, "_NET_CLIENT_LIST_STACKING"); }

quint64 activeWindow() {
    const auto ids = rootWindows({}, "_NET_ACTIVE_WINDOW");
    return ids.isEmpty() ? 0 : ids.first();
}

}  // namespace gvb::test
