#pragma once
// "Cargos Varios (Agencias)": a various charge or adjustment of an agency for one day, of a concept
// its receiver may use, with the agency's balances and its charges of that day. Two openers, told
// apart by `sema`: the settlement sheet ("1": the agency fixed, one charge, then the dialog closes)
// and the day list of charges ("0": the agency picked here, several charges in a row).
#include "platform/Form.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class Grid;
}

class TfrmCargosvar : public TForm {
    Q_OBJECT
public:
    explicit TfrmCargosvar(QWidget* parent = nullptr);
    ~TfrmCargosvar() override;

    // Set by the opener before it shows the dialog.
    QLabel* Label15 = nullptr;          // the receiver: a code, or "code name"
    QLineEdit* cLoteriar = nullptr;     // hidden: the receiver code, taken from Label15 on show
    QLineEdit* cCodAgencia = nullptr;   // hidden: "code name" of the agency
    QLabel* Label4 = nullptr;           // the day of the charge, dd/mm/yyyy
    QLabel* Label10 = nullptr;          // pendiente
    QLabel* Label12 = nullptr;          // pagos
    QLabel* Label14 = nullptr;          // saldo
    QLabel* sema = nullptr;             // hidden: "1" from the sheet, "0" from the day list

    QPushButton* xba = nullptr;         // the agency; a picker only from the day list
    QLineEdit* xmoto = nullptr;         // the amount, sent as typed
    QComboBox* ajustes = nullptr;       // the charge concept
    QLabel* elid = nullptr;             // the chosen concept's id
    QLineEdit* cCobrador = nullptr;     // description
    gvb::ui::Grid* Tabla = nullptr;
    QLabel* xb = nullptr;               // total of the day list
    QPushButton* cmdBuscar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                       // the agency picker's statement

    void xbaClick();
    void cmdBuscarClick();
    void cmdCerrarClick();
    void relle_ajus();
    void Rellenao();

protected:
    void FormShow() override;

private:
    QString agencyCode() const;
    QString compactDate() const;
    QStringList conceptIds_;
};
extern TfrmCargosvar* frmCargosvar;
