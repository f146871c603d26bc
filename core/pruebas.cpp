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
    Edit1 = gvb::ui::named(new QLineEdit(this), QStringLiteral("Edit1"));
    Button1 = gvb::ui::named(new QPushButton(QStringLiteral("Button1"), this), QStringLiteral("Button1"));
    Label1 = gvb::ui::named(new QLabel(this), QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    box->addWidget(Edit1);
    box->addWidget(Button1, 0, Qt::AlignLeft);
    box->addWidget(Label1);
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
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

void Tfrmpruebas::FormShow() { Edit1->clear(); }

void Tfrmpruebas::Button1Click() {
    const QString key = Clave();
    if (key.isEmpty()) {
        Label1->clear();
        ShowMessage(QStringLiteral("Falta la clave de pruebas ([pruebas] clave en console.ini)"));
        return;
    }
    Label1->setText(Mezclar(Edit1->text(), key));
}
