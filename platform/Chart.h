#pragma once
// Charts: a widget that holds a chart description (title, legend, axes, series of points with
// labels and colours) and draws it with Qt Charts. Forms fill the series and show the widget; the
// Qt chart is rebuilt from the description whenever it changed, before it is shown or drawn.
//
//   auto* Chart1 = new gvb::ui::Chart(this);
//   Chart1->setTitle("Porcentaje de Ventas x Operadora");
//   auto& Series1 = Chart1->addSeries(gvb::ui::SeriesKind::Pie);
//   Series1.setLabelsVisible(true);
//   Series1.Add(42, "42% Operadora A");                       // automatic colour
//   auto& Bars = Chart1->addSeries(gvb::ui::SeriesKind::HorizontalBar);
//   Bars.Add(12, "12% Operadora A", QColor(0, 128, 0));
//
// Bar kinds draw each point as its own bar, in the point's colour, else the series' colour, else
// the chart's automatic colour. Line kinds join their points in ascending x; a stairs series goes
// across first and then up or down to the next point. Labels, when visible, are drawn at each
// bar's end, at each line point and beside each pie slice; a point without a label shows its value.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <deque>
#include <vector>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QImage;

namespace gvb::ui {

enum class SeriesKind { Bar, HorizontalBar, Pie, Line, Stairs };
enum class Marker { None, Diamond, Circle, Square, Triangle };

struct ChartPoint {
    double x = 0;
    double y = 0;
    QString label;
    QColor color;   // invalid: the series' colour
};

class Chart;

class ChartSeries {
public:
    ChartSeries(Chart* owner, SeriesKind kind, const QString& name);

    SeriesKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    void setName(const QString& name);
    // The series' colour; invalid (the default) leaves it to the chart.
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    bool labelsVisible() const { return labelsVisible_; }
    void setLabelsVisible(bool on);
    Marker marker() const { return marker_; }
    double markerSize() const { return markerSize_; }
    void setMarker(Marker marker, double size = 7);
    // Line and stairs series keep their points in ascending x (on by default).
    void setSortByX(bool on);

    // A point at the next x (0, 1, 2, ...).
    void Add(double value, const QString& label = {}, const QColor& color = {});
    void AddXY(double x, double y, const QString& label = {}, const QColor& color = {});
    void Clear();
    int Count() const { return int(points_.size()); }
    const ChartPoint& point(int i) const { return points_.at(std::size_t(i)); }
    const std::vector<ChartPoint>& points() const { return points_; }
    // The text a point shows: its label, or its value when it has none.
    QString pointText(int i) const;

private:
    void changed();
    Chart* owner_;
    SeriesKind kind_;
    QString name_;
    QColor color_;
    bool labelsVisible_ = false;
    Marker marker_ = Marker::None;
    double markerSize_ = 7;
    bool sortByX_ = true;
    double nextX_ = 0;
    std::vector<ChartPoint> points_;
};

struct ChartAxis {
    bool visible = true;
    bool labelsVisible = true;
    bool automatic = true;     // the range follows the data
    double minimum = 0, maximum = 0;
    double increment = 0;      // distance between ticks; 0 leaves it to the chart
    QString labelFormat;       // printf-like format of the tick labels ("%.0f"); empty: the chart's
    QString title;
    void setRange(double min, double max) { automatic = false; minimum = min; maximum = max; }
};

class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    void setTitleFont(const QFont& font);
    bool legendVisible() const { return legendVisible_; }
    void setLegendVisible(bool on);
    // The axes at the bottom and at the left of the plot. For horizontal bars the bottom axis
    // carries the values and the left one the bars.
    ChartAxis& bottomAxis();
    ChartAxis& leftAxis();

    ChartSeries& addSeries(SeriesKind kind, const QString& name = {});
    int seriesCount() const { return int(series_.size()); }
    ChartSeries& series(int i) { return series_.at(std::size_t(i)); }
    const ChartSeries& series(int i) const { return series_.at(std::size_t(i)); }
    // Empties every series (the series themselves stay).
    void clearSeries();

    // The Qt chart, brought up to date with the description.
    QChart* chart();
    // The chart drawn at the given size, on white.
    QImage toImage(const QSize& size = QSize(800, 600));
    // Saves the chart as a picture; the format follows the file's suffix (png, jpg, bmp).
    bool saveToFile(const QString& path, const QSize& size = QSize(800, 600));

    // Called by the series when they change.
    void markDirty();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeLabels();

    QChartView* view_ = nullptr;
    QChart* chart_ = nullptr;
    QString title_;
    QFont titleFont_;
    bool titleFontSet_ = false;
    bool legendVisible_ = true;
    ChartAxis bottom_, left_;
    std::deque<ChartSeries> series_;
    bool dirty_ = true;
    bool rebuildQueued_ = false;

    struct PointLabel {
        QGraphicsSimpleTextItem* item;
        QObject* series;          // the Qt series the point belongs to
        double x, y;              // the point in the series' values
        int side;                 // 0 above, 1 below, 2 right, 3 left of the point
    };
    std::vector<PointLabel> labels_;
};

}  // namespace gvb::ui
