#pragma once
// ".:: Detallado por Dispositivo ::. ": one device kind's sales per device (bl_ventas_equipo with the
// kind), opened only by the sales by device type with the arguments of its last run.
#include "reports/ReportForm.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;

namespace gvb::sales {

// The detail's call: the summary's last run (its dates as 'yyyy-mm-dd' and as shown), the sub-bank
// code ('Todos' for the caller's whole sub-tree), the group as the list shows it and the row's kind.
struct DeviceDetailInput {
    QString fec1, fec2;
    QDate fecha, fecha2;
    QString receptor;
    QString grupo;
    QString equipo;
};

}  // namespace gvb::sales

class TfrmCuaMaqui21 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmCuaMaqui21(QWidget* parent = nullptr);
    ~TfrmCuaMaqui21() override;

    gvb::ui::Grid* Lista = nullptr;
    QLabel* xdesde = nullptr;
    QLabel* xhasta = nullptr;
    QLabel* xtotaltick = nullptr;
    QLabel* xtotalventa = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    void setInput(const gvb::sales::DeviceDetailInput& in);
    const gvb::sales::DeviceDetailInput& input() const { return input_; }
    void Rellenar(const QString& mode) override;
    void BitBtn1Click();

protected:
    void FormShow() override;

private:
    gvb::sales::DeviceDetailInput input_;
};
extern TfrmCuaMaqui21* frmCuaMaqui21;
