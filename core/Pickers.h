#pragma once
// Opening the sub-bank and agency pickers from a form, the way every list and report form does:
//
//   void TfrmX::xbrClick() {
//       const auto a = gvb::pickReceiver(xbr, cLotia, {XSQL, this, 8, 120, todo});
//       if (a.chosen()) { ...a.code... }
//   }
//
// While the picker is open the button reads "..Espere un Momento..."; a choice becomes the button's
// caption and the text of the hidden "code name" box; closing the picker without a choice puts the
// box's text (the previous choice) back on the button.
//
// The statement: what the console may see comes from core/base/Scope.h, which writes the head
// office's and the sub-bank console's statements once (gvb::scope::receiverPicker(d),
// gvb::scope::agencyPicker(d), gvb::scope::agenciesOfReceiver(...)); a form's own fixed text, any
// values in it quoted by frmData->Q(), serves where no scope applies.
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace gvb {

struct PickerRequest {
    QString sql;              // the SELECT that fills the list
    QWidget* caller = nullptr;  // the calling form: the picker opens at its position plus (dx, dy)
    int dx = 0;
    int dy = 0;
    QString todo;             // text of an extra first row ("Todos", a bank code); "" for none
};

struct PickerAnswer {
    QString text;   // code, one blank, name ("Todos " for the extra row); "" when nothing was chosen
    QString code;   // the text up to its first blank
    QString bank;   // agency picker: the chosen agency's bank code ("" for the extra row)
    bool chosen() const { return !text.isEmpty(); }
};

// The pickers themselves: fill the protocol labels, show modally, read the answer.
PickerAnswer pickReceiver(const PickerRequest& request);
PickerAnswer pickAgency(const PickerRequest& request);

// The same opened from a button, with the caption and hidden code box handled as described above.
PickerAnswer pickReceiver(QAbstractButton* button, QLineEdit* codeBox, const PickerRequest& request);
PickerAnswer pickAgency(QAbstractButton* button, QLineEdit* codeBox, const PickerRequest& request);

}  // namespace gvb
