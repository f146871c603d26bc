#include "expenses/GraficoGasto.h"

#include "platform/Chart.h"

#include <QVBoxLayout>

TfrmGraficoGasto* frmGraficoGasto = nullptr;

TfrmGraficoGasto::TfrmGraficoGasto(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmGraficoGasto"));
    setCaption(QStringLiteral(".:: Grafico de Gastos ::."));
    resize(800, 600);
    Chart1 = gvb::ui::named(new gvb::ui::Chart(this), QStringLiteral("Chart1"));
    Chart1->setTitle(QStringLiteral("GRAFICO REPORTE DE GASTOS"));
    QFont title = Chart1->font();
    title.setBold(true);
    title.setUnderline(true);
    title.setPointSize(12);
    Chart1->setTitleFont(title);
    // Qt Charts draws pies flat.
    Series1 = &Chart1->addSeries(gvb::ui::SeriesKind::Pie, QStringLiteral("Series1"));
    Series1->setLabelsVisible(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Chart1);
}

TfrmGraficoGasto::~TfrmGraficoGasto() {
    if (frmGraficoGasto == this) frmGraficoGasto = nullptr;
}
