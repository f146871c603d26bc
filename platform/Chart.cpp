#include "platform/Chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace gvb::ui {

// ---------------------------------------------------------------------------------------------
// Series

ChartSeries::ChartSeries(Chart* owner, SeriesKind kind, const QString& name)
    : owner_(owner), kind_(kind), name_(name) {}

void ChartSeries::changed() {
    if (owner_) owner_->markDirty();
}

void ChartSeries::setName(const QString& name) { name_ = name; changed(); }
void ChartSeries::setColor(const QColor& color) { color_ = color; changed(); }
void ChartSeries::setLabelsVisible(bool on) { labelsVisible_ = on; changed(); }

void ChartSeries::setMarker(Marker marker, double size) {
    marker_ = marker;
    markerSize_ = size;
    changed();
}

void ChartSeries::setSortByX(bool on) { sortByX_ = on; changed(); }

void ChartSeries::Add(double value, const QString& label, const QColor& color) {
    AddXY(nextX_, value, label, color);
}

void ChartSeries::AddXY(double x, double y, const QString& label, const QColor& color) {
    ChartPoint p{x, y, label, color};
    nextX_ = std::max(nextX_, x + 1);
    if (sortByX_ && (kind_ == SeriesKind::Line || kind_ == SeriesKind::Stairs)) {
        auto at = std::upper_bound(points_.begin(), points_.end(), x,
                                   [](double v, const ChartPoint& q) { return v < q.x; });
        points_.insert(at, std::move(p));
    } else {
        points_.push_back(std::move(p));
    }
    changed();
}

void ChartSeries::Clear() {
    points_.clear();
    nextX_ = 0;
    changed();
}

QString ChartSeries::pointText(int i) const {
    const ChartPoint& p = point(i);
    if (!p.label.isEmpty()) return p.label;
    return QString::number(p.y, 'g', 15);
}

// ---------------------------------------------------------------------------------------------
// Chart

Chart::Chart(QWidget* parent) : QWidget(parent) {
    chart_ = new QChart();
    chart_->setBackgroundRoundness(0);
    view_ = new QChartView(chart_, this);   // the view owns the chart
    view_->setRenderHint(QPainter::Antialiasing);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view_);
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeLabels(); });
}

Chart::~Chart() = default;

void Chart::markDirty() {
    dirty_ = true;
    if (isVisible() && !rebuildQueued_) {
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            if (dirty_) rebuild();
        });
    }
}

void Chart::setTitle(const QString& title) { title_ = title; markDirty(); }

void Chart::setTitleFont(const QFont& font) {
    titleFont_ = font;
    titleFontSet_ = true;
    markDirty();
}

void Chart::setLegendVisible(bool on) { legendVisible_ = on; markDirty(); }

ChartAxis& Chart::bottomAxis() { markDirty(); return bottom_; }
ChartAxis& Chart::leftAxis() { markDirty(); return left_; }

ChartSeries& Chart::addSeries(SeriesKind kind, const QString& name) {
    series_.emplace_back(this, kind, name);
    markDirty();
    return series_.back();
}

void Chart::clearSeries() {
    for (auto& s : series_) s.Clear();
}

QChart* Chart::chart() {
    if (dirty_) rebuild();
    return chart_;
}

void Chart::showEvent(QShowEvent* event) {
    if (dirty_) rebuild();
    QWidget::showEvent(event);
}

namespace {

void applyAxis(QValueAxis* axis, const ChartAxis& a) {
    axis->setVisible(a.visible);
    axis->setLabelsVisible(a.labelsVisible);
    axis->setTitleText(a.title);
    if (!a.automatic) axis->setRange(a.minimum, a.maximum);
    if (a.increment > 0) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(a.automatic ? 0 : a.minimum);
        axis->setTickInterval(a.increment);
    }
    if (!a.labelFormat.isEmpty()) axis->setLabelFormat(a.labelFormat);
}

// An automatic value range for bars that leaves room for the labels at the bars' ends.
void padForLabels(QValueAxis* axis, const std::vector<ChartPoint>& points) {
    double lo = 0, hi = 0;
    for (const auto& p : points) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    const double pad = hi > lo ? (hi - lo) * 0.25 : 1;
    axis->setRange(lo < 0 ? lo - pad : 0, hi > 0 || lo == 0 ? hi + pad : 0);
}

QScatterSeries::MarkerShape shapeOf(Marker m) {
    switch (m) {
    case Marker::Diamond: return QScatterSeries::MarkerShapeRotatedRectangle;
    case Marker::Square: return QScatterSeries::MarkerShapeRectangle;
    case Marker::Triangle: return QScatterSeries::MarkerShapeTriangle;
    default: return QScatterSeries::MarkerShapeCircle;
    }
}

}  // namespace

void Chart::rebuild() {
    dirty_ = false;
    for (auto& l : labels_) delete l.item;
    labels_.clear();
    chart_->removeAllSeries();
    for (QAbstractAxis* a : chart_->axes()) {
        chart_->removeAxis(a);
        delete a;
    }
    chart_->setTitle(title_);
    if (titleFontSet_) chart_->setTitleFont(titleFont_);
    chart_->legend()->setVisible(legendVisible_);

    QValueAxis* xAxis = nullptr;        // bottom values (lines, horizontal bars)
    QValueAxis* yAxis = nullptr;        // left values (lines, vertical bars)
    QBarCategoryAxis* catAxis = nullptr;
    auto valueAxis = [&](QValueAxis*& axis, Qt::Alignment where, const ChartAxis& desc) {
        if (!axis) {
            axis = new QValueAxis;
            chart_->addAxis(axis, where);
            applyAxis(axis, desc);
        }
        return axis;
    };
    auto addLabel = [&](QObject* series, const QString& text, double x, double y, int side) {
        auto* item = new QGraphicsSimpleTextItem(text, chart_);
        item->setZValue(10);
        labels_.push_back({item, series, x, y, side});
    };

    for (const ChartSeries& s : series_) {
        const auto& pts = s.points();
        switch (s.kind()) {
        case SeriesKind::Pie: {
            auto* pie = new QPieSeries;
            pie->setName(s.name());
            for (int i = 0; i < s.Count(); ++i) pie->append(s.pointText(i), pts[std::size_t(i)].y);
            chart_->addSeries(pie);   // the theme colours the slices here
            for (int i = 0; i < s.Count(); ++i) {
                QPieSlice* slice = pie->slices()[i];
                slice->setLabelVisible(s.labelsVisible());
                QColor c = pts[std::size_t(i)].color.isValid() ? pts[std::size_t(i)].color : s.color();
                if (c.isValid()) slice->setColor(c);
            }
            break;
        }
        case SeriesKind::Bar:
        case SeriesKind::HorizontalBar: {
            const bool horizontal = s.kind() == SeriesKind::HorizontalBar;
            QAbstractBarSeries* bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                                  : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
            bars->setName(s.name());
            bars->setBarWidth(0.6);
            // One set per point, holding the point's value in its own category only, so each bar
            // has a colour of its own.
            const int n = s.Count();
            for (int i = 0; i < n; ++i) {
                auto* set = new QBarSet(s.pointText(i));
                QList<qreal> values(n, 0.0);
                values[i] = pts[std::size_t(i)].y;
                set->append(values);
                bars->append(set);
            }
            chart_->addSeries(bars);
            for (int i = 0; i < n; ++i) {
                QColor c = pts[std::size_t(i)].color.isValid() ? pts[std::size_t(i)].color : s.color();
                if (!c.isValid()) continue;
                bars->barSets()[i]->setColor(c);
                bars->barSets()[i]->setBorderColor(c.darker(130));
            }
            if (!catAxis) {
                catAxis = new QBarCategoryAxis;
                QStringList cats;
                for (int i = 0; i < n; ++i) {
                    QString t = s.pointText(i);
                    while (cats.contains(t)) t += QLatin1Char(' ');   // the axis needs distinct names
                    cats << t;
                }
                catAxis->append(cats);
                const ChartAxis& desc = horizontal ? left_ : bottom_;
                catAxis->setVisible(desc.visible);
                catAxis->setLabelsVisible(desc.labelsVisible);
                catAxis->setTitleText(desc.title);
                chart_->addAxis(catAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
            }
            bars->attachAxis(catAxis);
            QValueAxis* va = horizontal ? valueAxis(xAxis, Qt::AlignBottom, bottom_) : valueAxis(yAxis, Qt::AlignLeft, left_);
            bars->attachAxis(va);
            if (s.labelsVisible() && (horizontal ? bottom_ : left_).automatic) padForLabels(va, pts);
            if (s.labelsVisible())
                for (int i = 0; i < n; ++i) {
                    const double v = pts[std::size_t(i)].y;
                    if (horizontal) addLabel(bars, s.pointText(i), v, i, v < 0 ? 3 : 2);
                    else addLabel(bars, s.pointText(i), i, v, v < 0 ? 1 : 0);
                }
            break;
        }
        case SeriesKind::Line:
        case SeriesKind::Stairs: {
            auto* line = new QLineSeries;
            line->setName(s.name());
            for (std::size_t i = 0; i < pts.size(); ++i) {
                if (s.kind() == SeriesKind::Stairs && i > 0) line->append(pts[i].x, pts[i - 1].y);
                line->append(pts[i].x, pts[i].y);
            }
            chart_->addSeries(line);
            if (s.color().isValid()) {
                QPen pen = line->pen();
                pen.setColor(s.color());
                line->setPen(pen);
            }
            line->attachAxis(valueAxis(xAxis, Qt::AlignBottom, bottom_));
            line->attachAxis(valueAxis(yAxis, Qt::AlignLeft, left_));
            if (s.marker() != Marker::None) {
                auto* dots = new QScatterSeries;
                dots->setMarkerShape(shapeOf(s.marker()));
                dots->setMarkerSize(s.markerSize());
                for (const auto& p : pts) dots->append(p.x, p.y);
                chart_->addSeries(dots);
                dots->setColor(line->color());
                dots->setBorderColor(line->color());
                for (int i = 0; i < s.Count(); ++i)
                    if (pts[std::size_t(i)].color.isValid())
                        dots->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, pts[std::size_t(i)].color);
                dots->attachAxis(xAxis);
                dots->attachAxis(yAxis);
                for (QLegendMarker* m : chart_->legend()->markers(dots)) m->setVisible(false);
            }
            if (s.labelsVisible())
                for (int i = 0; i < s.Count(); ++i) addLabel(line, s.pointText(i), pts[std::size_t(i)].x, pts[std::size_t(i)].y, 0);
            break;
        }
        }
    }
    // Attaching a series resets the range to the data: fixed ranges are set again.
    if (xAxis && !bottom_.automatic) applyAxis(xAxis, bottom_);
    if (yAxis && !left_.automatic) applyAxis(yAxis, left_);
    placeLabels();
}

void Chart::placeLabels() {
    for (auto& l : labels_) {
        auto* series = qobject_cast<QAbstractSeries*>(l.series);
        if (!series) continue;
        const QPointF at = chart_->mapToPosition(QPointF(l.x, l.y), series);
        const QRectF r = l.item->boundingRect();
        QPointF pos;
        switch (l.side) {
        case 0: pos = QPointF(at.x() - r.width() / 2, at.y() - r.height() - 2); break;
        case 1: pos = QPointF(at.x() - r.width() / 2, at.y() + 2); break;
        case 2: pos = QPointF(at.x() + 4, at.y() - r.height() / 2); break;
        default: pos = QPointF(at.x() - r.width() - 4, at.y() - r.height() / 2); break;
        }
        l.item->setPos(pos);
        l.item->setVisible(chart_->plotArea().adjusted(-r.width(), -r.height(), r.width(), r.height()).contains(at));
    }
}

QImage Chart::toImage(const QSize& size) {
    if (dirty_) rebuild();
    const QSize before = view_->size();
    const bool wasVisible = isVisible();
    if (!wasVisible) view_->resize(size);
    chart_->resize(size);
    if (chart_->layout()) chart_->layout()->activate();
    QCoreApplication::sendPostedEvents(chart_);
    placeLabels();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        chart_->scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(chart_->pos(), QSizeF(size)));
    }
    // Back to the widget's own size.
    if (!wasVisible) view_->resize(before);
    chart_->resize(wasVisible ? QSizeF(view_->viewport()->size()) : QSizeF(before));
    placeLabels();
    return img;
}

bool Chart::saveToFile(const QString& path, const QSize& size) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = suffix == "jpg" || suffix == "jpeg" ? "JPG" : suffix == "bmp" ? "BMP" : "PNG";
    return toImage(size).save(path, format);
}

}  // namespace gvb::ui
