// The main of every test binary: one application object on the offscreen platform for the whole
// run, the console's own, so an exception escaping an event handler is shown (and recorded by a
// test's DialogRecorder) instead of ending the run.
#include "core/CoreForms.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    gvb::ui::Application app(argc, argv);
    QApplication::setApplicationName("GrupoVarneliB");
    installDataNotices();   // the data layer's notices appear as the console's dialogs
    return RUN_ALL_TESTS();
}
