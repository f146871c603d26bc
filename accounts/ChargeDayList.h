#pragma once
// The day list of various charges, written once for the agencies' and the sub-banks' lists: the date
// with "Procesar", the search edits, the charges of the day with their total, the last charge the
// console entered, "Insertar", the pop-up's "Borra este cargo" and "Cerrar". A list gives its
// statements, what it inserts with and what it deletes through; a control of its own (a bank choice)
// goes into topRow().
//
//   class TfrmX : public gvb::acc::ChargeDayList {
//       TfrmX(QWidget* p) : ChargeDayList(p, {"frmX", "Cargos Varios (...)", false}) {...}
//       void Rellenar(const QString&) override { fillDay(lastStatement, dayStatement); }
//   };
#include "accounts/SettlementSheet.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace gvb::acc {

struct ChargeListSpec {
    QString objectName, caption;
    bool exportButton = false;   // "Exportar a Excel" between "Insertar" and "Cerrar"
};

class ChargeDayList : public SettlementSheet {
    Q_OBJECT
public:
    ChargeDayList(QWidget* parent, const ChargeListSpec& spec);

    QLabel* xb = nullptr;               // total of "Monto"
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdInsertar = nullptr;
    QPushButton* BitBtn1 = nullptr;     // "Exportar a Excel", when the list has it
    QPushButton* cmdCerrar = nullptr;
    QString fec1;                       // the list's day, yyyy-mm-dd

    // The grid, its total and the search edits emptied; the last entry stays.
    void Limpiar() override;
    // Closing the date's calendar: the earliest-date check, then the list emptied until "Procesar".
    void fechaCloseUp();
    virtual void cmdInsertarClick() = 0;
    virtual void MenuItem1Click() = 0;  // "Borra este cargo"
    virtual void BitBtn1Click() {}

protected:
    // The row after "Fecha:" where a list adds a control of its own.
    QHBoxLayout* topRow() const { return top_; }
    // The last charge the console entered (kept when there is none), then the day's charges.
    void fillDay(const QString& lastStatement, const QString& dayStatement);
    // The list starts on the business date with empty search edits.
    void startOnBusinessDate();

private:
    QHBoxLayout* top_ = nullptr;
};

}  // namespace gvb::acc
