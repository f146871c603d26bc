#pragma once
// "Menu de Acessos": a copy of the main menu's entries whose items only toggle their own tick when
// clicked. Nothing opens anything from here.
#include "platform/Form.h"

class QMenuBar;

class TfrmMenuvalida : public TForm {
    Q_OBJECT
public:
    explicit TfrmMenuvalida(QWidget* parent = nullptr);
    ~TfrmMenuvalida() override;

    QMenuBar* MainMenu1 = nullptr;
};

extern TfrmMenuvalida* frmMenuvalida;
