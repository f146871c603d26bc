#pragma once
// The console's look (Ctrl+Alt+F5 in the main menu): the styles Qt offers on this machine after
// "Metro Black". "Cambiar" applies the chosen one at once (all but the first entry, which is the
// look set at start) and records its name in color.dat, which nothing reads back.
#include "platform/Form.h"

class QListWidget;
class QPushButton;

class TfrmAStyle : public TForm {
    Q_OBJECT
public:
    explicit TfrmAStyle(QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr;
    QPushButton* cmdAgregar = nullptr;   // "Cambiar"
    QPushButton* cmdCerrar = nullptr;    // "Cerrar"

    // With no entry chosen throws std::out_of_range: nothing is applied or written.
    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmAStyle* frmAStyle;
