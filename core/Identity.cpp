/*
 * Picks the user and bank values that stored-routine calls take, from the sign-in form or from
 * TfrmData. It also reads two console.ini settings from the working directory afresh on each call,
 * giving an empty string when a key is missing.
 */
#include "core/Identity.h"

#include "core/Clave.h"

#include <QDir>
#include <QSettings>

namespace gvb::identity {

namespace {

QString setting(const char* key) {
    QSettings ini(QDir::current().filePath(QStringLiteral("console.ini")), QSettings::IniFormat);
    return ini.value(QLatin1String(key)).toString();
}

}  // namespace

QString cheuser(const TfrmData& d) { return frmClave ? frmClave->cheuser : d.cheuser2; }

bool isSuperUser(const TfrmData& d) { return d.Superusu == QLatin1String("1"); }

QString writerBank(const TfrmData& d) {
    if (!isSuperUser(d)) return d.BDBANCA;
    const QString text = superUserText();
    return text.isEmpty() ? d.BDBANCA : text;
}

QString superUserText() { return setting("red/superusuario_texto"); }

QString initialPdfPassword() { return setting("reportes/clave_pdf"); }

}  // namespace gvb::identity
