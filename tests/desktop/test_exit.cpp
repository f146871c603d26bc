// The console program itself, started as the staff start it (a configuration service, config.dat and
// console.ini in its folder) on the virtual screen, and left as a person leaves it: the sign-in given
// up with Escape or "Cancelar", the main menu left with Ctrl+X ("S&alir") or its window closed through
// the window manager. Every way out ends the process normally with status 0. Everything is typed: on
// a loaded machine this window manager lost xdotool's clicks on the sign-in in about two runs of
// three (a mouse click on "Cancelar" is given on the offscreen platform, tests/core/test_clave.cpp).
#include "platform/base/Exchange.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ConfigdService.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/TempFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace gvb::test;

namespace {

const gvb::exchange::Secrets kSecrets{"secreto-de-la-consola-2026-xyz", "Conf!rm-7"};
const QString kSignIn = QStringLiteral("^\\.:: .* ::\\.$");   // the edition's name between the marks
const QString kMenu = QStringLiteral("Banca Principal");

// Runs xdotool (its keys and clicks go through the X server's test extension, as a person's do)
// and gives what it printed.
QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

class Exit : public CoreDb {
protected:
    static void SetUpTestSuite() {
        TestDb::instance();
        service_ = new ConfigdService(kSecrets, 1500);
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }

    void SetUp() override {
        CoreDb::SetUp();
        ASSERT_TRUE(work_.isValid());
        addUser("0001", "cajero", "clave-cajero", allRights(false));   // no dashboard before the menu
        write("config.dat", "127.0.0.1\n");
        const auto console = db().consoleParams();
        write("console.ini", "[database]\nport=" + std::to_string(console.port) + "\nca_file=" + db().caFile() +
                                 "\n[exchange]\nsecret=" + kSecrets.secret + "\nsuffix=" + kSecrets.suffix +
                                 "\nport=" + std::to_string(service_->port()) + "\ntimeout_ms=5000\n");
        std::string out;
        ASSERT_TRUE(service_->authorise(work_.path().toStdString(), "0001", &out)) << out;
    }
    void TearDown() override {
        if (console_.state() != QProcess::NotRunning) console_.kill(), console_.waitForFinished(5000);
        CoreDb::TearDown();
    }

    void write(const char* name, const std::string& text) {
        QFile f(work_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    void start() {
        console_.setWorkingDirectory(work_.path());
        console_.setProcessChannelMode(QProcess::ForwardedChannels);
        console_.start(QString::fromStdString(buildDir() + "/GrupoVarneliB"), {});
        ASSERT_TRUE(console_.waitForStarted(10000));
    }

    // The console's visible window whose title matches, once it is the active one (60 s at most: a
    // loaded machine starts the program slowly), given a moment to take input.
    QString window(const QString& title, int ms = 60000) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && console_.state() == QProcess::Running) {
            // (the title can match more than one window of the program: the active one is meant)
            const QStringList ids = xdotool({"search", "--onlyvisible", "--pid", QString::number(console_.processId()),
                                             "--name", title})
                                        .split(u'\n', Qt::SkipEmptyParts);
            const QString active = xdotool({"getactivewindow"});
            if (ids.contains(active)) {
                QThread::msleep(500);
                return active;
            }
            // The window manager keeps a new window behind the one the user last worked in (an
            // earlier run's): the user brings it to the front.
            if (!ids.isEmpty()) xdotool({"windowactivate", ids.first()});
            QThread::msleep(100);
        }
        return {};
    }

    // Types the user and password into the sign-in and presses Enter; the main menu's window. A
    // person whose typing went astray (a loaded machine) answers the message, if any, and types again.
    QString signIn() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QString clave = window(kSignIn);
            if (clave.isEmpty()) return {};
            // The sign-in opens with the user's field ready; Enter moves to the password, and
            // Enter there signs in.
            for (const char* text : {"cajero", "clave-cajero"}) {
                xdotool({"key", "ctrl+a"});
                xdotool({"type", "--delay", "50", text});
                QThread::msleep(300);
                xdotool({"key", "Return"});
                QThread::msleep(300);
            }
            const QString menu = window(kMenu, 20000);
            if (!menu.isEmpty()) return menu;
            const QString pid = QString::number(console_.processId());
            if (xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "."}).contains(u'\n'))
                xdotool({"key", "Return"});   // a message over the sign-in
        }
        return {};
    }

    // Waits for the program to end (30 s at most) and says how it ended.
    std::string ending() {
        if (console_.state() != QProcess::NotRunning && !console_.waitForFinished(30000)) {
            QStringList shown;   // what the person sees of it
            for (const QString& id :
                 xdotool({"search", "--onlyvisible", "--pid", QString::number(console_.processId()), "--name", "."})
                     .split(u'\n', Qt::SkipEmptyParts))
                shown << xdotool({"getwindowname", id});
            return "still running, showing: " + shown.join(QStringLiteral(" | ")).toStdString();
        }
        if (console_.exitStatus() == QProcess::CrashExit) return "crashed";
        return "status " + std::to_string(console_.exitCode());
    }

    TempFolder work_{TempFolder::Current};
    QProcess console_;
    static ConfigdService* service_;
};

ConfigdService* Exit::service_ = nullptr;

struct WayOut {
    const char* name;
    bool signsIn;                                  // the way out is taken from the main menu
    std::function<void(const QString& window)> take;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class ExitBy : public Exit, public ::testing::WithParamInterface<WayOut> {};

const WayOut kWaysOut[] = {
    {"SignInEscape", false,
     [](const QString&) {
         xdotool({"key", "Escape"});
     }},
    // "Cancelar" reached from the user's field as a person reaches it with the keyboard (password,
    // "Aceptar", "Cancelar") and pressed.
    {"SignInCancelar", false,
     [](const QString&) {
         xdotool({"key", "--delay", "200", "Tab", "Tab", "Tab"});
         QThread::msleep(300);
         xdotool({"key", "space"});
     }},
    {"MenuCtrlX", true,
     [](const QString&) {
         xdotool({"key", "ctrl+x"});
     }},   // "S&alir"
    {"MenuWindowClosed", true,
     [](const QString&) {
         xdotool({"key", "alt+F4"});
     }},   // the window manager's close
};

TEST_P(ExitBy, EndsNormallyWithStatusZero) {
    const WayOut& way = GetParam();
    start();
    const QString w = way.signsIn ? signIn() : window(kSignIn);
    ASSERT_FALSE(w.isEmpty()) << (way.signsIn ? "the main menu" : "the sign-in") << " did not come up: "
                              << ending();
    if (way.signsIn) {
        // A person waits for the forms the menu makes at its start: the menu alone is on screen.
        QDeadlineTimer deadline(60000);
        const QString pid = QString::number(console_.processId());
        while (!deadline.hasExpired() && xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "."}) != w)
            QThread::msleep(200);
        xdotool({"windowactivate", w});   // the person's click on it
        QThread::msleep(500);
    }
    // A key or click a loaded desktop lost is given again, as a person would when nothing happens.
    for (int i = 0; i < 3 && console_.state() == QProcess::Running; ++i) {
        // (no --sync: it waits for a change of the active window, and waits for ever when the
        // window is already the active one)
        if (i > 0) xdotool({"windowactivate", w}), QThread::msleep(500);
        way.take(w);
        console_.waitForFinished(10000);
    }
    EXPECT_EQ(ending(), "status 0");
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitBy, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
