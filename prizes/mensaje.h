#pragma once
// "PROCESO FINALIZO CORRECTAMENTE": the notice that ends a premiation in which at least one result
// was loaded. It stays above every other window, brought to the front again every second while it
// shows; "Ok" closes it.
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
    QPushButton* Ok = nullptr;
    QTimer* Timer1 = nullptr;   // 1,000 ms, on while the notice shows

protected:
    void FormShow() override;
    void FormClose() override;
};

extern Tfrmmensaje* frmmensaje;
