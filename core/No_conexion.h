#pragma once
// The lost-connection notice. A form whose statement failed even after the runners' reconnection
// asks the data module for it (frmData->showLostConnection()); the notice shows itself modally,
// and a request that comes while it is already open does not open it a second time.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class TfrmData;

class TfrmNo_conexion : public TForm {
    Q_OBJECT
public:
    // Listens to frmData's requests when a data module exists already.
    explicit TfrmNo_conexion(QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;          // "No Existe Comunicacion.... Revise su conexion a Internet"
    QPushButton* Button1 = nullptr;    // "Cerrar"

    // Listens to this data module's requests from now on (instead of any other).
    void attach(TfrmData* data);
    // Shows the notice modally unless it is open already.
    void Avisar();

private:
    QMetaObject::Connection link_;
};

extern TfrmNo_conexion* frmNo_conexion;
