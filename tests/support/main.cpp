// The main of every test binary: one application object on the offscreen platform for the whole
// run, the console's own, so an exception escaping an event handler is shown (and recorded by a
// test's DialogRecorder) instead of ending the run; every preview and print must be a registered
// layout.
#include "core/CoreForms.h"
#include "platform/Application.h"
#include "platform/Report.h"
#include "reports/PrintCatalogue.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    gvb::ui::Application app(argc, argv);
    QApplication::setApplicationName("GrupoVarneliB");
    installDataNotices();   // the data layer's notices appear as the console's dialogs
    // Every print a form shows is one the layout test checks (tests/app/test_print_layouts.cpp).
    gvb::report::setPrintWatch([](const gvb::report::PrintJob& job) {
        if (!job.document.empty() && !gvb::rep::layoutOf(job.document))
            ADD_FAILURE() << "No registered print layout describes the print \"" << job.document.title.toStdString()
                          << "\": register it with gvb::rep::registerPrint";
    });
    return RUN_ALL_TESTS();
}
