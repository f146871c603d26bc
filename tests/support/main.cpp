// The main of every test binary: one QApplication on the offscreen platform for the whole run.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("GrupoVarneliB");
    return RUN_ALL_TESTS();
}
