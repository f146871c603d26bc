#pragma once
// The chart form of the profitability analyses: the shares of the sales (pie), of the prizes (bars)
// and of the profit (horizontal bars) of the rows an analysis listed last. One instance for the whole
// program; the analyses clear its points when they clear their results and add one point per row to
// each chart as they list rows, so it always shows the list filled last. It stays on top of the other
// windows and runs no statement of its own.
#include "platform/Form.h"
#include "platform/base/NumberMask.h"

namespace gvb::ui {
class Chart;
class ChartSeries;
}  // namespace gvb::ui

class TfrmGraficoRenta : public TForm {
    Q_OBJECT
public:
    explicit TfrmGraficoRenta(QWidget* parent = nullptr);
    ~TfrmGraficoRenta() override;

    gvb::ui::Chart* Chart1 = nullptr;            // "Porcentaje de Ventas"
    gvb::ui::Chart* Chart2 = nullptr;            // "Porcentaje de Premios"
    gvb::ui::Chart* Chart3 = nullptr;            // "Porcentaje de Utilidad"
    gvb::ui::ChartSeries* Series1 = nullptr;     // pie of the sales shares
    gvb::ui::ChartSeries* Series2 = nullptr;     // bars of the prize shares
    gvb::ui::ChartSeries* BarSeries1 = nullptr;  // horizontal bars of the profit shares

    // Every point of the three series goes.
    void clearPoints();
    // One row's point on each chart: each share rounded to a whole number (halves to even), labelled
    // with that number, "% " and the row's name.
    void addRow(const gvb::Decimal& pv, const gvb::Decimal& pp, const gvb::Decimal& pu, const QString& name);
    // The three titles: "Porcentaje de Ventas x " + word, and so on.
    void setTitles(const QString& word);

    // What a point of a share shows, and its value.
    static double pointValue(const gvb::Decimal& share);
    static QString pointLabel(const gvb::Decimal& share, const QString& name);
};
extern TfrmGraficoRenta* frmGraficoRenta;
