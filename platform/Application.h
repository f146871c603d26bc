#pragma once
// The console's application object. An exception that escapes any event handler (a click, a
// timer, a key, a paint) is shown in the error box and the program goes on, as the forms expect;
// it never ends the program. ProgramEnded is no error: the program is ending through the loop
// (platform/ProgramEnd.h), and the event that ended it stops quietly. On X it answers the window
// manager's request to close a window that open forms block (platform/CloseRequests.h).
#include <QApplication>

#include <memory>

class QAbstractNativeEventFilter;

namespace gvb::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
    // How many escaped exceptions were shown since start (for diagnostics and tests).
    int caughtExceptions() const { return caught_; }

private:
    int caught_ = 0;
    bool reporting_ = false;
    std::unique_ptr<QAbstractNativeEventFilter> closeRequests_;
};

}  // namespace gvb::ui
