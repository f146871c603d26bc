#pragma once
// The console's application object. An exception that escapes any event handler (a click, a
// timer, a key, a paint) is shown in the error box and the program goes on, as the forms expect;
// it never ends the program. ProgramEnded is no error: the program is ending through the loop
// (platform/ProgramEnd.h), and the event that ended it stops quietly.
#include <QApplication>

namespace gvb::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // How many escaped exceptions were shown since start (for diagnostics and tests).
    int caughtExceptions() const { return caught_; }

private:
    int caught_ = 0;
    bool reporting_ = false;
};

}  // namespace gvb::ui
