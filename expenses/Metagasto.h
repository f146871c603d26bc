#pragma once
// ".:: Cargar Gastos ::.": enters one expense (traigo "1") or the reversal of a listed one (traigo "0",
// the fields set by the list and locked, the reversed expense named by its id) through b_gasto_carga, opens its receipt, and shows the
// expenses of the chosen day in the caller's currency (mone).
#include "expenses/ConceptTree.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class AmountBox;
class DatePicker;
class Grid;
}  // namespace gvb::ui

class Tfrmmetagasto : public TForm {
    Q_OBJECT
public:
    explicit Tfrmmetagasto(QWidget* parent = nullptr);
    ~Tfrmmetagasto() override;

    QLabel* traigo = nullptr;   // hidden: "1" a new expense, "0" a reversal
    QLabel* conceptoRevertido = nullptr;   // hidden: the concept of the expense reversed
    QLabel* revierte = nullptr; // hidden: the id of the expense reversed (sent under "revierte")
    QLabel* mone = nullptr;     // the caller's currency
    QLabel* moneda = nullptr;   // the currency shown
    gvb::ui::DatePicker* fecha = nullptr;
    QLineEdit* descripcion = nullptr;        // descripcion
    gvb::ui::AmountBox* importe = nullptr;   // monto
    QLineEdit* conceptoTexto = nullptr;      // the concept's node text
    QLineEdit* fec1 = nullptr;            // hidden: the date as yyyy-mm-dd
    QPushButton* cmdGasto = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    gvb::ui::Grid* Tabla = nullptr;
    QLabel* xb = nullptr;                 // "TOTAL:"
    gvb::expenses::ConceptLookup conceptos;

    void Listar();
    void cmdGastoClick();
    void cmdAceptarClick();

protected:
    void FormShow() override;

private:
    void clearFields();
};

extern Tfrmmetagasto* frmmetagasto;
