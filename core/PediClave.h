#pragma once
// The inactivity lock: shown by the main menu when no statement has run for the lock interval. It
// stays on top and cannot be closed: the signed-in user's password lets the console go on, a wrong
// password or "Cerrar" ends the program.
#include "platform/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPediClave : public TForm {
    Q_OBJECT
public:
    explicit TfrmPediClave(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;              // the red panel
    QLineEdit* cCla = nullptr;             // the password
    QLabel* xus = nullptr;                 // the signed-in user's login
    QPushButton* bsSkinButton1 = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;      // "Cerrar"
    bool cierra = false;                   // the right password was given: the form may close

    void bsSkinButton1Click();
    [[noreturn]] void cmdCerrarClick();

protected:
    void FormShow() override;
    // Closing (Escape, the window's close, any caller) is refused until the right password was given.
    void done(int r) override;
};

extern TfrmPediClave* frmPediClave;
