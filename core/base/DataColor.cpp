/*
 * Writes the given name plus a line break to color.dat in the current directory through QSaveFile,
 * but only when mode is "G"; it throws std::runtime_error if the file cannot be written, and
 * otherwise returns the name as passed.
 */
#include "core/base/Data.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

QString TfrmData::Color(const QString& name, const QString& mode) {
    if (mode != u"G") return name;
    QSaveFile f(QDir::current().filePath(QStringLiteral("color.dat")));
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        f.write(name.toUtf8() + '\n');
        ok = f.commit();
    }
    if (!ok) throw std::runtime_error("No se pudo escribir color.dat: " + f.errorString().toStdString());
    return name;
}
