#pragma once
// "Cargos Varios (Agencias)": a various charge or adjustment of an agency for one day, of a concept
// its receiver may use, with the agency's balances and its charges of that day. Two openers, told
// apart by `sema`: the settlement sheet ("1": the agency fixed, one charge, then the dialog closes)
// and the day list of charges ("0": the agency picked here, several charges in a row).
#include "accounts/EntryKit.h"
#include "platform/Form.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class Grid;
}

class TfrmCargosvar : public gvb::acc::EntryDialog {
    Q_OBJECT
public:
    explicit TfrmCargosvar(QWidget* parent = nullptr);
    ~TfrmCargosvar() override;

    // Set by the opener before it shows the dialog.
    QLabel* receptorTexto = nullptr;    // the receiver: a code, or "code name"
    QLineEdit* cLoteriar = nullptr;     // hidden: the receiver code, taken from receptorTexto on show
    QLineEdit* cCodAgencia = nullptr;   // hidden: "code name" of the agency
    QLabel* sema = nullptr;             // hidden: "1" from the sheet, "0" from the day list

    QPushButton* xba = nullptr;         // the agency; a picker only from the day list
    QComboBox* ajustes = nullptr;       // the charge concept
    QLabel* elid = nullptr;             // the chosen concept's id
    QString XSQL;                       // the agency picker's statement

    void xbaClick();
    void cmdBuscarClick() override;
    void cmdCerrarClick() override;
    void relle_ajus();
    void Rellenao();

protected:
    void FormShow() override;

private:
    QString agencyCode() const;
    QStringList conceptIds_;
};
extern TfrmCargosvar* frmCargosvar;
