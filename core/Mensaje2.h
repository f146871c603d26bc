#pragma once
// "Se ha perdido la conexion de Internet. Revise y reintente....": a caller that shows it reads
// abandono afterwards, "X" meaning the user gave up ("Abandonar") and "" that the user wants to try
// again ("Reintentar").
#include "platform/Form.h"

class QLabel;
class QPushButton;

class TfrmMensaje2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmMensaje2(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;            // the text
    QPushButton* Reintentar = nullptr;
    QPushButton* Abandonar = nullptr;
    QLabel* abandono = nullptr;   // hidden: "X" after "Abandonar"

protected:
    void FormShow() override;
};

extern TfrmMensaje2* frmMensaje2;
