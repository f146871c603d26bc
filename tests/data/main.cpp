// The main of the data layer's test binary: a core application only, no widgets and no screen.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("GrupoVarneliB");
    return RUN_ALL_TESTS();
}
