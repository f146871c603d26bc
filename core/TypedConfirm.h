#pragma once
// A confirmation typed as a word. The answer box starts "NO"; only "SI" or "si" confirm. Leaving it
// with any text but "SI", "si", "NO" or "no" puts "NO" back with "Debe Escribir SI o NO..".
//
//   Edit1 = named(new gvb::kit::YesNoEdit(this), "Edit1");      // a box in a form of its own
//   ...  Edit1->leave(); confirmed = Edit1->confirmed();          // on "Aceptar"
//
// A warning dialog made only of fixed lines, the caller's labels and the answer derives from
// TypedConfirmForm: the caller sets the labels, calls ShowModal() and reads `marca` (1 only when
// "Aceptar" closed it with "SI" or "si").
//
//   TfrmX(QWidget* parent) : TypedConfirmForm(parent, {"frmX", "caption", {
//       {"** ADVERTENCIA **"}, {{}, "xsis"}, {"SI o NO??"}}}) { xsis = label("xsis"); }
#include "platform/Form.h"

#include <QLineEdit>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;

namespace gvb::kit {

class YesNoEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit YesNoEdit(QWidget* parent = nullptr);
    void reset();                 // "NO"
    bool confirmed() const;       // exactly "SI" or "si"
    // The leaving rule: false (and "NO" back, with the message) for any text but the four answers.
    bool leave();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

struct ConfirmLine {
    QString text;                 // a fixed line
    QString label = {};           // or, when named, a label the caller sets (empty at first)
};

struct ConfirmSpec {
    QString name;                 // the form's objectName
    QString caption;
    std::vector<ConfirmLine> lines;
};

class TypedConfirmForm : public TForm {
    Q_OBJECT
public:
    TypedConfirmForm(QWidget* parent, const ConfirmSpec& spec);

    YesNoEdit* Edit1 = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    int marca = 0;                // 1 = confirmed

    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    QLabel* label(const QString& name) const;
};

}  // namespace gvb::kit
