#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <cstdio>

namespace gvb::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++caught_;
        const QString text = currentExceptionText();
        if (reporting_) {
            // The error box itself failed: say so on the console rather than loop.
            std::fprintf(stderr, "%s\n", qPrintable(text));
        } else {
            reporting_ = true;
            try {
                ShowError(text);
            } catch (...) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            }
            reporting_ = false;
        }
        return false;
    }
}

}  // namespace gvb::ui
