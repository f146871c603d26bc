/*
 * Builds a small test form whose button XORs the typed text, character by character, with a key
 * read from console.ini and shows the result as plain text. Clave is read again on every click, so
 * an edited key takes effect without reopening the form; an empty key stops the click with a
 * message and clears the previous result.
 */
#include "core/pruebas.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

Tfrmpruebas* frmpruebas = nullptr;

Tfrmpruebas::Tfrmpruebas(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmpruebas"));
    setCaption(QStringLiteral("frmpruebas"));
    auto* box = new QVBoxLayout(this);
    texto = gvb::ui::named(new QLineEdit(this), QStringLiteral("texto"));
    cmdMezclar = gvb::ui::named(new QPushButton(QStringLiteral("Button1"), this), QStringLiteral("cmdMezclar"));
    mezclado = gvb::ui::named(new QLabel(this), QStringLiteral("mezclado"));
    // Plain text, so mixed characters that look like markup are shown as they are.
    mezclado->setTextFormat(Qt::PlainText);
    box->addWidget(texto);
    box->addWidget(cmdMezclar, 0, Qt::AlignLeft);
    box->addWidget(mezclado);
    on(cmdMezclar, &QPushButton::clicked, [this] { cmdMezclarClick(); });
}

QString Tfrmpruebas::Mezclar(const QString& text, const QString& key) {
    if (key.isEmpty()) return text;
    QString out(text.size(), QChar());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(static_cast<char16_t>(text[i].unicode() ^ key[i % key.size()].unicode()));
    return out;
}

QString Tfrmpruebas::Clave() {
    QSettings ini(QDir::current().filePath(QStringLiteral("console.ini")), QSettings::IniFormat);
    return ini.value(QStringLiteral("pruebas/clave")).toString();
}

void Tfrmpruebas::FormShow() { texto->clear(); }

void Tfrmpruebas::cmdMezclarClick() {
    const QString key = Clave();
    if (key.isEmpty()) {
        mezclado->clear();
        ShowMessage(QStringLiteral("Falta la clave de pruebas ([pruebas] clave en console.ini)"));
        return;
    }
    mezclado->setText(Mezclar(texto->text(), key));
}
