#pragma once
// A test form for the key mixing: the button ("Button1") puts into mezclado the text of texto with
// every character combined by exclusive-or with the next character of the key, the key repeating. The key is
// [pruebas] clave of console.ini in the working directory; there is none built in, and without it
// the form refuses.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmpruebas : public TForm {
    Q_OBJECT
public:
    explicit Tfrmpruebas(QWidget* parent = nullptr);

    QLineEdit* texto = nullptr;
    QPushButton* cmdMezclar = nullptr;
    QLabel* mezclado = nullptr;

    // The mixing itself (applying it twice with the same key gives the text back). An empty key
    // leaves the text as it is.
    static QString Mezclar(const QString& text, const QString& key);
    // The key from console.ini; "" when it is not set.
    static QString Clave();

protected:
    void FormShow() override;

private:
    void cmdMezclarClick();
};

extern Tfrmpruebas* frmpruebas;
