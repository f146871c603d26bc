#include "sales/GraficoRenta.h"

#include "platform/Chart.h"
#include "platform/Controls.h"
#include "reports/Figures.h"

#include <QGridLayout>

TfrmGraficoRenta* frmGraficoRenta = nullptr;

namespace {
const QColor kPrizeBars(128, 0, 128);
const QColor kProfitBars(0, 128, 0);
}  // namespace

TfrmGraficoRenta::TfrmGraficoRenta(QWidget* parent) : TForm(parent) {
    setCaption(QStringLiteral(".:: Grafico Analisis de Rentabilidad ::."));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(1000, 700);
    auto* grid = new QGridLayout(this);
    Chart1 = gvb::ui::named(new gvb::ui::Chart(this), QStringLiteral("Chart1"));
    Chart2 = gvb::ui::named(new gvb::ui::Chart(this), QStringLiteral("Chart2"));
    Chart3 = gvb::ui::named(new gvb::ui::Chart(this), QStringLiteral("Chart3"));
    grid->addWidget(Chart1, 0, 0, 1, 2);
    grid->addWidget(Chart2, 1, 0);
    grid->addWidget(Chart3, 1, 1);

    Chart1->setTitle(QStringLiteral("Porcentaje de Ventas"));
    Chart1->setLegendVisible(true);
    Series1 = &Chart1->addSeries(gvb::ui::SeriesKind::Pie, QStringLiteral("Series1"));
    Series1->setLabelsVisible(true);

    Chart2->setTitle(QStringLiteral("Porcentaje de Premios"));
    Chart2->setLegendVisible(false);
    Chart2->bottomAxis().visible = false;
    Series2 = &Chart2->addSeries(gvb::ui::SeriesKind::Bar, QStringLiteral("Series2"));
    Series2->setLabelsVisible(true);
    Series2->setColor(kPrizeBars);

    Chart3->setTitle(QStringLiteral("Porcentaje de Utilidad"));
    Chart3->setLegendVisible(false);
    Chart3->bottomAxis().visible = false;
    BarSeries1 = &Chart3->addSeries(gvb::ui::SeriesKind::HorizontalBar, QStringLiteral("BarSeries1"));
    BarSeries1->setLabelsVisible(true);
    BarSeries1->setColor(kProfitBars);
}

TfrmGraficoRenta::~TfrmGraficoRenta() {
    if (frmGraficoRenta == this) frmGraficoRenta = nullptr;
}

void TfrmGraficoRenta::clearPoints() {
    Series1->Clear();
    Series2->Clear();
    BarSeries1->Clear();
}

double TfrmGraficoRenta::pointValue(const gvb::Decimal& share) { return gvb::rep::roundHalfEven(share).toDouble(); }

QString TfrmGraficoRenta::pointLabel(const gvb::Decimal& share, const QString& name) {
    return QString::number(static_cast<qint64>(pointValue(share))) + QStringLiteral("% ") + name;
}

void TfrmGraficoRenta::addRow(const gvb::Decimal& pv, const gvb::Decimal& pp, const gvb::Decimal& pu, const QString& name) {
    Series1->Add(pointValue(pv), pointLabel(pv, name));
    Series2->Add(pointValue(pp), pointLabel(pp, name), kPrizeBars);
    BarSeries1->Add(pointValue(pu), pointLabel(pu, name), kProfitBars);
}

void TfrmGraficoRenta::setTitles(const QString& word) {
    Chart1->setTitle(QStringLiteral("Porcentaje de Ventas x ") + word);
    Chart2->setTitle(QStringLiteral("Porcentaje de Premios x ") + word);
    Chart3->setTitle(QStringLiteral("Porcentaje de Utilidad x ") + word);
}
