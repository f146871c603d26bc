#pragma once
// ".:: Grafico de Gastos ::.": the pie of the expense summary's shares. It runs no statement: the
// summary empties and fills its series at every fill and shows it on F7, so it always holds the
// slices of the last fill.
#include "platform/Form.h"

namespace gvb::ui {
class Chart;
class ChartSeries;
}  // namespace gvb::ui

class TfrmGraficoGasto : public TForm {
    Q_OBJECT
public:
    explicit TfrmGraficoGasto(QWidget* parent = nullptr);
    ~TfrmGraficoGasto() override;

    gvb::ui::Chart* Chart1 = nullptr;         // "GRAFICO REPORTE DE GASTOS"
    gvb::ui::ChartSeries* Series1 = nullptr;  // one slice per concept with a share above 0
};

extern TfrmGraficoGasto* frmGraficoGasto;
