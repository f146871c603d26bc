// Charts: what the Qt chart holds after the form filled the series.
#include "platform/Chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

using namespace gvb::ui;

namespace {

template <typename T>
std::vector<T*> seriesOf(QChart* chart) {
    std::vector<T*> out;
    for (QAbstractSeries* s : chart->series())
        if (auto* t = qobject_cast<T*>(s)) out.push_back(t);
    return out;
}

// The texts drawn beside the points.
QStringList pointLabels(QChart* chart) {
    QStringList out;
    for (QGraphicsItem* item : chart->childItems())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) out << t->text();
    return out;
}

QValueAxis* valueAxis(QChart* chart, Qt::Alignment where) {
    for (QAbstractAxis* a : chart->axes())
        if (a->alignment() == where) return qobject_cast<QValueAxis*>(a);
    return nullptr;
}

TEST(ChartTest, PieSlicesCarryValuesLabelsAndColours) {
    Chart c;
    c.setTitle("GRAFICO REPORTE DE GASTOS");
    auto& pie = c.addSeries(SeriesKind::Pie);
    pie.setLabelsVisible(true);
    pie.Add(45, "45% Alquiler");
    pie.Add(30, "30% Nomina", QColor(255, 0, 0));
    pie.Add(25);   // no label: the value shows
    QChart* chart = c.chart();
    EXPECT_EQ(chart->title(), "GRAFICO REPORTE DE GASTOS");
    auto pies = seriesOf<QPieSeries>(chart);
    ASSERT_EQ(pies.size(), 1u);
    const auto slices = pies[0]->slices();
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[0]->label(), "45% Alquiler");
    EXPECT_EQ(slices[0]->value(), 45);
    EXPECT_EQ(slices[1]->color(), QColor(255, 0, 0));
    EXPECT_EQ(slices[2]->label(), "25");
    EXPECT_TRUE(slices[0]->isLabelVisible());
    // Slices without a colour of their own take distinct automatic colours.
    EXPECT_NE(slices[0]->color(), slices[2]->color());
}

TEST(ChartTest, HorizontalBarsHaveAColourAndALabelEach) {
    Chart c;
    c.setLegendVisible(false);
    c.bottomAxis().visible = false;
    auto& bars = c.addSeries(SeriesKind::HorizontalBar);
    bars.setColor(QColor(0, 128, 0));
    bars.setLabelsVisible(true);
    bars.Add(42, "42% Operadora A");
    bars.Add(-8, "-8% Operadora B", QColor(200, 0, 0));
    bars.Add(17, "17% Operadora C");
    QChart* chart = c.chart();
    EXPECT_FALSE(chart->legend()->isVisible());
    auto found = seriesOf<QHorizontalStackedBarSeries>(chart);
    ASSERT_EQ(found.size(), 1u);
    const auto sets = found[0]->barSets();
    ASSERT_EQ(sets.size(), 3);
    const double values[] = {42, -8, 17};
    const QColor colours[] = {QColor(0, 128, 0), QColor(200, 0, 0), QColor(0, 128, 0)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each point is its own bar: its value in its own place, nothing elsewhere.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(sets[i]->at(j), i == j ? values[i] : 0.0);
        EXPECT_EQ(sets[i]->color(), colours[i]);
    }
    EXPECT_EQ(pointLabels(chart), QStringList({"42% Operadora A", "-8% Operadora B", "17% Operadora C"}));
    QValueAxis* values0 = valueAxis(chart, Qt::AlignBottom);
    ASSERT_TRUE(values0);
    EXPECT_FALSE(values0->isVisible());
    // The automatic range leaves room for the labels on both sides.
    EXPECT_LT(values0->min(), -8);
    EXPECT_GT(values0->max(), 42);
}

TEST(ChartTest, LineAndStairsKeepFixedAxesAndOrderedPoints) {
    Chart c;
    c.setTitle("RELACION HORA/PREMIO POR LOTERIA");
    c.bottomAxis().setRange(7, 21);
    c.bottomAxis().title = "HORAS 7:00 am  A  9:00 pm";
    c.leftAxis().setRange(1, 30);
    c.leftAxis().title = "MONTO (en miles)";
    auto& s1 = c.addSeries(SeriesKind::Line, "Series1");
    s1.setColor(Qt::blue);
    s1.setMarker(Marker::Diamond);
    auto& s2 = c.addSeries(SeriesKind::Stairs, "Series2");
    s2.setColor(QColor(255, 0, 128));
    s2.setMarker(Marker::Diamond, 5);
    s1.AddXY(14.30, 2.5);
    s1.AddXY(9.15, 12);
    s1.AddXY(22.10, 45);   // beyond both axes: kept, the axes do not move
    s2.AddXY(10, 4);
    s2.AddXY(8.5, 2);
    s2.AddXY(12, 6);

    EXPECT_EQ(s1.point(0).x, 9.15);   // ascending x
    EXPECT_EQ(s1.point(2).x, 22.10);
    QChart* chart = c.chart();
    auto lines = seriesOf<QLineSeries>(chart);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points(), QList<QPointF>({{9.15, 12}, {14.30, 2.5}, {22.10, 45}}));
    EXPECT_EQ(lines[0]->color(), QColor(Qt::blue));
    // Stairs: across to the next x, then up or down.
    EXPECT_EQ(lines[1]->points(), QList<QPointF>({{8.5, 2}, {10, 2}, {10, 4}, {12, 4}, {12, 6}}));
    EXPECT_EQ(lines[1]->color(), QColor(255, 0, 128));
    auto markers = seriesOf<QScatterSeries>(chart);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1]->markerShape(), QScatterSeries::MarkerShapeRotatedRectangle);
    EXPECT_EQ(markers[1]->markerSize(), 5);
    EXPECT_EQ(markers[1]->points(), QList<QPointF>({{8.5, 2}, {10, 4}, {12, 6}}));   // only the real points
    QValueAxis* x = valueAxis(chart, Qt::AlignBottom);
    QValueAxis* y = valueAxis(chart, Qt::AlignLeft);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->min(), 7);
    EXPECT_EQ(x->max(), 21);
    EXPECT_EQ(x->titleText(), "HORAS 7:00 am  A  9:00 pm");
    EXPECT_EQ(y->min(), 1);
    EXPECT_EQ(y->max(), 30);
    EXPECT_TRUE(pointLabels(chart).isEmpty());
}

TEST(ChartTest, ClearingAndRefillingLeavesNothingBehind) {
    Chart c;
    auto& bars = c.addSeries(SeriesKind::Bar);
    bars.setLabelsVisible(true);
    bars.Add(10, "a");
    bars.Add(20, "b");
    ASSERT_EQ(seriesOf<QStackedBarSeries>(c.chart()).at(0)->count(), 2);
    c.clearSeries();
    bars.Add(5, "c");
    QChart* chart = c.chart();
    auto found = seriesOf<QStackedBarSeries>(chart);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0]->count(), 1);
    EXPECT_EQ(found[0]->barSets()[0]->at(0), 5);
    EXPECT_EQ(pointLabels(chart), QStringList({"c"}));
    EXPECT_EQ(chart->axes().size(), 2);
}

TEST(ChartTest, SavesAPicture) {
    Chart c;
    auto& bars = c.addSeries(SeriesKind::Bar);
    bars.setColor(QColor(128, 0, 128));
    bars.Add(40, "40% A");
    bars.Add(25, "25% B");
    QTemporaryDir dir;
    const QString path = dir.filePath("grafico.png");
    ASSERT_TRUE(c.saveToFile(path, QSize(640, 480)));
    QImage img(path);
    ASSERT_EQ(img.size(), QSize(640, 480));
    int purple = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (QColor(img.pixel(x, y)) == QColor(128, 0, 128)) ++purple;
    EXPECT_GT(purple, 1000);   // the bars are drawn in the series' colour
    EXPECT_FALSE(c.saveToFile("/nonexistent-folder/grafico.png"));
}

}  // namespace
