#pragma once
// ".:: Reporte de Ventas x Maquinitas ::.": every registered sales device (seriales_maq) with its
// serial and state and its agency's gross sales over a period, for every sub-bank or one; printed in
// a chosen order, exported, and a double click opens the row's agency's tickets (TfrmVentasGene11T).
#include "sales/DeviceSalesList.h"

class Tfrmcuamaqui : public gvb::sales::DeviceSalesList {
    Q_OBJECT
public:
    explicit Tfrmcuamaqui(QWidget* parent = nullptr);
    ~Tfrmcuamaqui() override;
    // The list's captions and columns (its print is registered with them).
    static const gvb::sales::DeviceListTexts& listTexts();

    QString runStatement(const TfrmData& d, bool all, const QString& code) const override;
    QString printStatement(const TfrmData& d, bool all, const QString& code, const QString& order) const override;
    void ListaCellDblClick(int row);

protected:
    QString oneReceiverText() const override;
};
extern Tfrmcuamaqui* frmcuamaqui;
