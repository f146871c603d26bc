#pragma once
// "PROCESO FINALIZO CORRECTAMENTE": the notice that ends a premiation in which at least one result
// was loaded. It stays above every other window, brought to the front again every second while it
// shows; "Ok" closes it. Its opener sets `conservados`, the paid prizes the settlement kept although
// their line no longer wins: conservadosTexto says how many when there are any.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class QTimer;

class Tfrmmensaje : public TForm {
    Q_OBJECT
public:
    explicit Tfrmmensaje(QWidget* parent = nullptr);
    ~Tfrmmensaje() override;

    QLabel* Label1 = nullptr;
    QLabel* conservadosTexto = nullptr;   // "Premios pagados conservados: n"
    int conservados = 0;
    // The notice after a premiation that loaded at least one result, with the paid prizes it kept.
    static void showAfterLoad(int kept);
    QPushButton* Ok = nullptr;
    QTimer* Timer1 = nullptr;   // 1,000 ms, on while the notice shows

protected:
    void FormShow() override;
    void FormClose() override;
};

extern Tfrmmensaje* frmmensaje;
