#pragma once
// ".:: Seleccion Cobrador ::.": ticks one collector. The caller sets `gru` to the agency's collector
// text ("code NAMES") and `trai` to its code, and reads `gru2`: the ticked collector's text, or the
// caller's own `gru` when nothing was ticked in this showing or after "Cerrar". The collectors offered
// are every one at the head office and those of the console's bank and sub-tree at a sub-bank.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class CheckList;
class Memo;
}

class TfrmSeleCobra : public TForm {
    Q_OBJECT
public:
    explicit TfrmSeleCobra(QWidget* parent = nullptr);
    ~TfrmSeleCobra() override;

    gvb::ui::CheckList* listado = nullptr;   // "code NAMES" per collector; one tick at most
    gvb::ui::Memo* Memo1 = nullptr;          // hidden: the codes, one per item
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QLabel* gru = nullptr;                   // hidden: the caller's collector text
    QLabel* trai = nullptr;                  // hidden: the caller's collector code
    QLabel* gru2 = nullptr;                  // hidden: the answer
    QLabel* xx = nullptr;                    // hidden: the text of the item ticked last

    void listadoClickCheck(int index);
    void cmdAceptarClick();
    void cmdCerrarClick();

    void reject() override;                  // "Cerrar", Escape: the caller's text back

protected:
    void FormShow() override;
};

extern TfrmSeleCobra* frmSeleCobra;
