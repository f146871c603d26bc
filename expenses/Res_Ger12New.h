#pragma once
// ".:: Gastos Generales X  Moneda ::.": the bank's expenses of a range, one row per currency (an empty
// currency for expenses whose data names none), with the total of every row; a double click opens the
// expense summary fixed on the range and the row's currency.
#include "platform/Form.h"

#include <QDate>

class QLabel;

namespace gvb::ui {
class Grid;
}

class TfrmRes_Ger12New : public TForm {
    Q_OBJECT
public:
    explicit TfrmRes_Ger12New(QWidget* parent = nullptr);
    ~TfrmRes_Ger12New() override;

    QLabel* xban = nullptr;   // "Receptor :"
    QLabel* xfe1 = nullptr;   // "Desde :"
    QLabel* xfe2 = nullptr;   // "Hasta :"
    QLabel* totalGastos = nullptr;   // "Total:"
    gvb::ui::Grid* Tabla2 = nullptr;

    void setInput(const QString& bank, const QDate& from, const QDate& to);
    void Tabla2DblClick(int row);

protected:
    void FormShow() override;

private:
    QDate from_, to_;
};

extern TfrmRes_Ger12New* frmRes_Ger12New;
