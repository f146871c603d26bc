#pragma once
// Recording a loan, or changing one, from the loan lists: ".:: Crear Prestamo Agencias ::." for an
// agency (modes "AA" new, "AM" change) and ".:: Crear Prestamo Receptor ::." for a sub-bank ("RA",
// "RM"). The mode is also the operation sent to bl_prestamo_ope. In new mode the form stays open for
// the next loan, with borrower and days kept; a change is recorded once and the form closes.
//
// The list sets, before ShowModal: xtipo, Elid ("0" new), and for a new loan cLoteriar (the code part
// of its sub-bank choice, "Todos" for all); for a change the borrower's "code name" (xba or xbr, and
// cCodAgencia2), Concepto, Monto, Abono (the exact amounts) and xdias (the day mask). The borrower
// button and Monto are disabled for a change.
#include "platform/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb {
class SqlValue;
}
namespace gvb::ui {
class AmountBox;
class CheckList;
}

class TfrmCreaPresta : public TForm {
    Q_OBJECT
public:
    enum class Kind { Agency, Receiver };
    explicit TfrmCreaPresta(QWidget* parent = nullptr);
    ~TfrmCreaPresta() override;

    QLineEdit* xtipo = nullptr;          // hidden: the mode
    QLineEdit* Elid = nullptr;           // hidden: the loan number
    QLabel* xdias = nullptr;             // hidden: the day mask the list hands in for a change
    QLineEdit* DiaLoteria = nullptr;     // hidden: the day mask as decimal text
    QLineEdit* cLoteriar = nullptr;      // hidden: see above; on the sub-bank form the chosen sub-bank
    QLineEdit* cCodAgencia2 = nullptr;   // hidden: the borrower, "code name"
    QPushButton* xba = nullptr;          // the agency (agency form only)
    QPushButton* xbr = nullptr;          // the sub-bank (sub-bank form only)
    QLineEdit* Concepto = nullptr;
    gvb::ui::AmountBox* Monto = nullptr;
    gvb::ui::AmountBox* Abono = nullptr;
    gvb::ui::CheckList* Listado = nullptr;
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                        // the picker's statement

    Kind kind() const { return kind_; }
    void xbaClick();
    void xbrClick();
    void cmdAgregarClick();

protected:
    TfrmCreaPresta(QWidget* parent, Kind kind);
    void FormShow() override;

private:
    QPushButton* borrowerButton() const { return kind_ == Kind::Agency ? xba : xbr; }
    Kind kind_;
};
extern TfrmCreaPresta* frmCreaPresta;

class Tfrmcreapresta_re : public TfrmCreaPresta {
    Q_OBJECT
public:
    explicit Tfrmcreapresta_re(QWidget* parent = nullptr);
    ~Tfrmcreapresta_re() override;
};
extern Tfrmcreapresta_re* frmcreapresta_re;
