#pragma once
// ".:: Reporte de Ventas x Pc ::.": every active agency with a registered computer (seriales_age) and
// its gross sales over a period, for every sub-bank or one; printed in a chosen order and exported.
#include "sales/DeviceSalesList.h"

class TfrmCuapc : public gvb::sales::DeviceSalesList {
    Q_OBJECT
public:
    explicit TfrmCuapc(QWidget* parent = nullptr);
    ~TfrmCuapc() override;
    // The list's captions and columns (its print is registered with them).
    static const gvb::sales::DeviceListTexts& listTexts();

    QString runStatement(const TfrmData& d, bool all, const QString& code) const override;
    QString printStatement(const TfrmData& d, bool all, const QString& code, const QString& order) const override;

protected:
    void FormShow() override;
    QString oneReceiverText() const override;
};
extern TfrmCuapc* frmCuapc;
