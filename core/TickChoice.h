#pragma once
// A choice of one item out of a ticked list, for an editor that sets the chosen value's text: the
// caller sets gru (its text) and trai (its code) and reads gru2 afterwards. The list ("listado")
// holds the items and the hidden memo Memo1 their codes, one per item; a tick takes every other tick
// away and its item's text goes to xx. "Aceptar" answers xx, which is gru until something is ticked;
// "Cerrar" and Escape answer gru, so the caller keeps what it had. A tick enables "Aceptar" (a form may
// start with it disabled).
//
//   class TfrmSeleCobra : public gvb::kit::TickChoice {
//       TfrmSeleCobra(QWidget* p) : TickChoice(p, "frmSeleCobra", ".:: Seleccion Cobrador ::.") {}
//       void FormShow() override { start(); ...; offer(items, codes, trai->text()); }
//   };
#include "platform/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;
namespace gvb::ui {
class CheckList;
class Memo;
}

namespace gvb::kit {

// The ticked list alone: listado, the hidden memo Memo1 of the items' codes, the hidden labels gru and
// trai the caller and the form share, and "Aceptar" / "Cerrar" ("Cerrar" closes as Escape does).
class TickList : public TForm {
    Q_OBJECT
public:
    ui::CheckList* listado = nullptr;
    ui::Memo* Memo1 = nullptr;           // hidden: the codes, one per item
    QLabel* gru = nullptr;
    QLabel* trai = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    virtual void cmdAceptarClick() = 0;
    void cmdCerrarClick() { Close(); }

protected:
    TickList(QWidget* parent, const QString& name, const QString& caption);
};

class TickChoice : public TickList {
    Q_OBJECT
public:
    // gru: the caller's text on entry; trai: the caller's code on entry.
    QLabel* gru2 = nullptr;              // hidden: the answer
    QLabel* xx = nullptr;                // hidden: the text of the item ticked last

    void listadoClickCheck(int index);
    void cmdAceptarClick() override;
    void reject() override;              // "Cerrar", Escape: the caller's text back

protected:
    TickChoice(QWidget* parent, const QString& name, const QString& caption);
    // At every showing, before the items: the answer is the caller's own, nothing is ticked yet.
    void start();
    // The items with their codes; the item at `ticked` (when one) starts ticked.
    void offer(const QStringList& items, const QStringList& codes, int ticked);
    // The item ticked in this showing, -1 when none.
    int clicked() const { return clicked_; }
    // "Aceptar" after the answer is set, before the form closes: what the form does beyond the answer.
    virtual void chosen() {}

private:
    int clicked_ = -1;
};

}  // namespace gvb::kit
