// The console's entry point.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("GrupoVarneliB");
    QApplication::setApplicationVersion(GVB_VERSION);
    return 0;
}
