#pragma once
// ".:: Crear Zonas ::.": creates a zone through b_zon_crea, which refuses an empty or existing code;
// a refusal is shown and the dialog stays open. The boxes keep what was typed from one showing to
// the next.
#include "platform/Form.h"

class QLineEdit;
class QPushButton;

class TfrmZonasCrea : public TForm {
    Q_OBJECT
public:
    explicit TfrmZonasCrea(QWidget* parent = nullptr);
    ~TfrmZonasCrea() override;

    QLineEdit* xzona = nullptr;   // "Zona:"
    QLineEdit* xdesc = nullptr;   // "Detalle:"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptarClick();
};

extern TfrmZonasCrea* frmZonasCrea;
