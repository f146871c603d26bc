#pragma once
// ".:: Modificar una Loteria::.": one agency's values for one lottery, saved with porc_age_uno. The
// agency list sets voy "M", agencia, loteria, the state combo from the row and the thirteen boxes
// before showing it; the state combo shows only at the head office. "Aceptar" sends "=" for an empty
// box or one starting with "=", sends the plain number the amount rule reads ("10,000" as 10000)
// where the call takes a number, sends the bank (or a super user's text), audits what it sent and refills the
// list; a refusal is shown and the editor stays open.
#include "lotteries/ValueEditors.h"

class TfrmPmodificar : public gvb::valores::TValueOne {
    Q_OBJECT
public:
    explicit TfrmPmodificar(QWidget* parent = nullptr);
    ~TfrmPmodificar() override;

    static gvb::valores::OneSpec spec();
};

extern TfrmPmodificar* frmPmodificar;
