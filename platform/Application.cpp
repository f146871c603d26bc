#include "platform/Application.h"

#include "platform/CloseRequests.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/ProgramEnd.h"

#include <QAbstractNativeEventFilter>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWindow>

#include <cstdio>

namespace gvb::ui {

// Qt's own texts (the buttons of the boxes, the print and file dialogs) in Spanish, as the console
// speaks: Qt's Spanish translations where the system has them, else Qt's English.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    auto* qt = new QTranslator(this);
    if (qt->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
    else
        delete qt;
    closeRequests_ = makeCloseRequestFilter();   // null but on X
    if (closeRequests_) installNativeEventFilter(closeRequests_.get());
}

// (the filter leaves the event dispatcher as it is destroyed, before QApplication's own destructor)
Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Show && receiver->isWindowType()) noteWindowShown(static_cast<QWindow*>(receiver));
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        return false;   // the program is ending (endRun): the path that ended it stops here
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
