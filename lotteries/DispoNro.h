#pragma once
// ".:: Disponibilidad del Nro. ::.": how much more of one number (with its sign on a lottery with
// sign) may still be sold on one lottery, at each level above one agency: the head bank (head office
// only), every sub-bank of the agency's chain and the agency itself. It only reads: the server's
// functions (routines/lotteries/disponibilidad.sql) compute the limits, factors and sales; the form
// builds the one statement (`statement`) and shows one grid row per level. The sub-bank choice only
// narrows the agency picker to that sub-bank's direct agencies; at a sub-bank console it starts at
// the console's own code.
#include "platform/Form.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmDispoNro : public TForm {
    Q_OBJECT
public:
    explicit TfrmDispoNro(QWidget* parent = nullptr);
    ~TfrmDispoNro() override;

    // What "Procesar" asks the server: lottery L, number N, sign S, agency code A, the console's bank
    // B; every value through quote.
    struct Request {
        QString lottery, number, sign, agency, bank;
    };
    static QString statement(const Request& r, const std::function<QString(const QString&)>& quote);

    QComboBox* cLoteriaa = nullptr;      // "Loteria:" codes in display order
    QComboBox* signo = nullptr;          // "Signo:" empty, then the twelve signs
    QLineEdit* nro = nullptr;            // "Numero:"
    QLineEdit* cLoteriar = nullptr;      // hidden: the chosen sub-bank as "code name"
    QPushButton* xbr = nullptr;          // its caption mirrors the choice
    QLineEdit* cLoteria = nullptr;       // hidden: the chosen agency as "code name"
    QPushButton* xba = nullptr;
    QString XSQL;                        // the sub-bank picker's statement
    QString XSQL1;                       // the agency picker's statement (CambioAge)
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdProcesar = nullptr;   // "Procesar"
    QPushButton* cmdCerrar = nullptr;

    void cLoteriaaChange();
    void xbrClick();
    void xbaClick();
    void CambioAge(const QString& receiver);
    void cmdProcesarClick();
    void Rellenar();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    bool filling_ = false;
};

extern TfrmDispoNro* frmDispoNro;
