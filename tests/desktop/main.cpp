// The main of the desktop tests: the forms on a real X server with a window manager, as the staff
// see them. A virtual screen (Xvfb) on a free display number and openbox are started here, before
// the application object, and ended when the run ends.
#include "core/CoreForms.h"
#include "platform/Application.h"
#include "tests/desktop/XDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gvb::test::XDesktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "desktop tests: %s\n", desktop.error().toLocal8Bit().constData());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    int rc = 0;
    {
        gvb::ui::Application app(argc, argv);
        QApplication::setApplicationName("GrupoVarneliB");
        installDataNotices();
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
