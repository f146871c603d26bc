#pragma once
// One product of an operator (opened from the operator form's sales column): the operator form's
// list narrowed to the product in `xven`. A double click does nothing here.
#include "sales/Rentabilidad.h"

class TfrmAnaRecNewV : public TAnaRecDetalle {
    Q_OBJECT
public:
    explicit TfrmAnaRecNewV(QWidget* parent = nullptr);
    ~TfrmAnaRecNewV() override;
    QLabel* xven = nullptr;     // the product, set by the opener

protected:
    QString producto() const override;
    QString exportTitle() const override { return QStringLiteral("Analisis Rentabilidad Receptores x Ventas "); }
};
extern TfrmAnaRecNewV* frmAnaRecNewV;
