#pragma once
// The bank's messages: the text the keep-alive poll brought, with one "Ok" that closes it.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Memo;
}

class TfrmMoroso : public TForm {
    Q_OBJECT
public:
    explicit TfrmMoroso(QWidget* parent = nullptr);

    gvb::ui::Memo* Memo1 = nullptr;     // the message (read-only)
    QPushButton* Button1 = nullptr;     // "Ok"
};

extern TfrmMoroso* frmMoroso;
