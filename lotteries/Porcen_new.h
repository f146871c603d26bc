#pragma once
// "..:: Porcentajes de Agencia ::..": one agency's values for a set of lotteries, saved with
// b_porc_age_todo. The agency list sets cCodigo, cNombre and xboto (its filter, "1" .. "5"), which
// decides the choices of the lottery-set selector. Every box starts with "=" (keep the stored value);
// "Status :" ("=", "Activa", "Desactiva") shows only at the head office. A multiple choice with nothing
// ticked shows "Debe seleccionar al menos una Lotería" and sends nothing; the list refills itself.
#include "lotteries/ValueEditors.h"

class TfrmPorcen_new : public gvb::valores::TValueSet {
    Q_OBJECT
public:
    explicit TfrmPorcen_new(QWidget* parent = nullptr);
    ~TfrmPorcen_new() override;

    static gvb::valores::SetSpec spec();
};

extern TfrmPorcen_new* frmPorcen_new;
