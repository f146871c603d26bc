#pragma once
// "Cargos Varios (Receptor)": a various charge or adjustment of a sub-bank for one day, of a concept
// the sub-bank may use, with its balances and its charges of that day. Two openers, told apart by
// `sema`: the sub-banks' settlement sheet ("1": the sub-bank fixed, one charge, then the dialog
// closes) and the day list of sub-bank charges ("0": the sub-bank picked here, none at first, several
// charges in a row; a sub-bank console picks among the sub-banks below it, never its own code).
#include "accounts/EntryKit.h"
#include "platform/Form.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class Grid;
}

class TfrmCargosvar_rece : public gvb::acc::EntryDialog {
    Q_OBJECT
public:
    explicit TfrmCargosvar_rece(QWidget* parent = nullptr);
    ~TfrmCargosvar_rece() override;

    // Set by the opener before it shows the dialog.
    QLineEdit* cLoteriar = nullptr;     // hidden: "code name" of the sub-bank (from the sheet)
    QLabel* sema = nullptr;             // hidden: "1" from the sheet, "0" from the day list
    QPointer<QLabel> openerFlag;        // the opening sheet's handshake label; "Cerrar" sets "X"

    QPushButton* xbr = nullptr;         // the sub-bank; a picker only from the day list
    QComboBox* ajustes = nullptr;       // the charge concept
    QLabel* elid = nullptr;             // the chosen concept's id
    QString XSQL;                       // the sub-bank picker's statement

    void xbrClick();
    void cmdBuscarClick() override;
    void cmdCerrarClick() override;
    void relle_ajus();
    void Rellenao();

protected:
    void FormShow() override;

private:
    QString code() const;
    QStringList conceptIds_;
};
extern TfrmCargosvar_rece* frmCargosvar_rece;
