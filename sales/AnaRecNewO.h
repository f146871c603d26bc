#pragma once
// The products of one operator (opened from the sub-bank profitability's operator column); a double
// click on the sales column opens the sales form for that product.
#include "sales/Rentabilidad.h"

class TfrmAnaRecNewO : public TAnaRecDetalle {
    Q_OBJECT
public:
    explicit TfrmAnaRecNewO(QWidget* parent = nullptr);
    ~TfrmAnaRecNewO() override;
    void TablaCellDblClick(int col, int row) override;

protected:
    QString exportTitle() const override { return QStringLiteral("Analisis Rentabilidad Receptores x Operadora "); }
};
extern TfrmAnaRecNewO* frmAnaRecNewO;
