#pragma once
// ".:: Crear Zonas ::.": creates a zone through b_zon_crea, which refuses an empty or existing code;
// a refusal is shown and the dialog stays open. The boxes keep what was typed from one showing to
// the next.
#include "core/ListEditor.h"

class QLineEdit;

class TfrmZonasCrea : public gvb::kit::EditorForm {
    Q_OBJECT
public:
    explicit TfrmZonasCrea(QWidget* parent = nullptr);
    ~TfrmZonasCrea() override;

    QLineEdit* xzona = nullptr;   // "Zona:"
    QLineEdit* xdesc = nullptr;   // "Detalle:"

protected:
    gvb::Outcome save(TfrmData& d) override;
    QString auditText() const override;
};

extern TfrmZonasCrea* frmZonasCrea;
