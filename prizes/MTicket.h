#pragma once
// "Ticket": a plain view of a ticket's plays (number, sign, amount) with two memos, filled by
// whoever shows it.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
class Memo;
}

class TfrmMTicket : public TForm {
    Q_OBJECT
public:
    explicit TfrmMTicket(QWidget* parent = nullptr);
    ~TfrmMTicket() override;

    gvb::ui::Grid* Tabla = nullptr;   // "Numero", "Signo", "Monto"
    gvb::ui::Memo* Memo = nullptr;
    gvb::ui::Memo* Memo1 = nullptr;
    QPushButton* cmdCerrar = nullptr;
};

extern TfrmMTicket* frmMTicket;
