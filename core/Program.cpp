#include "core/Program.h"

#include "core/Data.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>


namespace gvb {

namespace {
EndProgramHook& endHook() {
    static EndProgramHook h;
    return h;
}
LaunchHook& launchHook() {
    static LaunchHook h;
    return h;
}
}  // namespace

void setEndProgramHook(EndProgramHook hook) { endHook() = std::move(hook); }
void setLaunchHook(LaunchHook hook) { launchHook() = std::move(hook); }

void EndProgram(int code) {
    if (endHook()) {
        endHook()(code);
        throw ProgramEnded(code);   // a hook that returns still ends the current path
    }
    if (frmData) {
        frmData->endSession();   // the server's session ends with the program
        frmData->Loteria.close();
    }
    ui::endRun(code);
}

bool UpdateAndEnd() {
    if (!LaunchUpdater()) {
        ShowMessage(QStringLiteral("Actualizar"),
                    QStringLiteral("No se encontro el programa de actualizacion (%1): la consola sigue abierta.")
                        .arg(QFileInfo(UpdaterPath()).fileName()),
                    ui::Icon::Warning);
        return false;
    }
    EndProgram(0);
}

QString UpdaterPath() {
    return QDir::current().filePath(QApplication::applicationName() + QStringLiteral("_actual.exe"));
}

bool LaunchUpdater() {
    const QString path = UpdaterPath();
    if (launchHook()) return launchHook()(path);
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isExecutable()) return false;
    return QProcess::startDetached(fi.absoluteFilePath(), {}, QDir::currentPath());
}

}  // namespace gvb
