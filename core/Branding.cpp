#include "core/Branding.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace gvb::brand {

namespace {

struct Palette {
    QColor top, bottom, accent;
};

Palette paletteOf(const QString& title) {
    if (title == kQuiroste) return {QColor(0x0B, 0x2A, 0x5B), QColor(0x02, 0x0C, 0x1E), QColor(0x4F, 0xA3, 0xF7)};
    if (title == kPelmor) return {QColor(0x0F, 0x4D, 0x2E), QColor(0x03, 0x16, 0x0C), QColor(0x7E, 0xD9, 0x57)};
    if (title == kDravix) return {QColor(0x4A, 0x12, 0x4F), QColor(0x14, 0x03, 0x18), QColor(0xE0, 0x5C, 0xC8)};
    if (title == kGrupoVarneli) return {QColor(0x6B, 0x0F, 0x14), QColor(0x1C, 0x02, 0x04), QColor(0xF2, 0xC1, 0x4E)};
    return {QColor(0x3A, 0x3F, 0x47), QColor(0x12, 0x14, 0x18), QColor(0xB8, 0xC2, 0xCC)};
}

// Five balls in a gentle arc across the rectangle, each lit from the upper left with its number on
// a white disc.
void drawBalls(QPainter& p, const QRectF& area) {
    static const std::array<QColor, 5> colours{QColor(0xD0, 0x20, 0x20), QColor(0xE8, 0xB0, 0x10),
                                               QColor(0x20, 0x50, 0xC0), QColor(0x1E, 0x9E, 0x4A),
                                               QColor(0x8A, 0x2B, 0xC9)};
    static const std::array<int, 5> numbers{7, 21, 3, 14, 9};
    const double r = std::min(area.width() / 12.0, area.height() / 2.6);
    if (r < 2) return;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double cx = area.left() + area.width() * (i + 0.5) / 5.0;
        const double lift = (i == 2 ? 0.35 : (i == 1 || i == 3) ? 0.2 : 0.0) * r;
        const double cy = area.center().y() - lift;
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(cx + r * 0.12, cy + r * 0.15), r, r);
        paintBall(p, QPointF(cx, cy), r, colours[i], numbers[i]);
        p.setPen(Qt::NoPen);
    }
}

}  // namespace

void paintBall(QPainter& p, QPointF c, double r, const QColor& colour, int number) {
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient g(QPointF(c.x() - r / 3.0, c.y() - r / 3.0), r * 1.3);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(170));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.52, r * 0.52);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(6, static_cast<int>(r * 0.6)));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(number));
    p.restore();
}

QString editionName(const QString& title) {
    if (title == kQuiroste) return QStringLiteral("Quiroste Banca");
    if (title == kPelmor) return QStringLiteral("Pelmor Banca");
    if (title == kDravix) return QStringLiteral("Dravix Banca");
    if (title == kGrupoVarneli) return QStringLiteral("Grupo Varneli Banca");
    return {};
}

Picture::Picture(Kind kind, const QString& title, QWidget* parent) : QWidget(parent), kind_(kind), title_(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all = rect();
    const Palette pal = paletteOf(title_);
    if (kind_ == Emblem) {
        drawBalls(p, all.adjusted(4, 4, -4, -4));
        return;
    }
    QLinearGradient bg(all.topLeft(), all.bottomLeft());
    bg.setColorAt(0, pal.top);
    bg.setColorAt(1, pal.bottom);
    p.fillRect(all, bg);
    // Diagonal light bands give the backdrop some depth.
    p.setPen(Qt::NoPen);
    QColor band = pal.accent;
    band.setAlpha(28);
    p.setBrush(band);
    for (int i = 0; i < 4; ++i) {
        const double x = all.width() * (0.1 + 0.28 * i);
        const QPointF poly[4] = {QPointF(x, 0), QPointF(x + all.width() * 0.08, 0),
                                 QPointF(x - all.width() * 0.12, all.height()),
                                 QPointF(x - all.width() * 0.2, all.height())};
        p.drawPolygon(poly, 4);
    }
    // An unknown edition keeps the plain backdrop; the emblem picture goes over it.
    const QString name = editionName(title_);
    if (name.isEmpty()) return;
    drawBalls(p, QRectF(all.left() + all.width() * 0.1, all.top() + all.height() * 0.06, all.width() * 0.8,
                        all.height() * 0.22));
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(std::max(10, static_cast<int>(all.height() * 0.09)));
    p.setFont(f);
    const QRectF textBox(all.left(), all.top() + all.height() * 0.29, all.width(), all.height() * 0.14);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(textBox.translated(2, 2), Qt::AlignCenter, name);
    p.setPen(pal.accent);
    p.drawText(textBox, Qt::AlignCenter, name);
}

}  // namespace gvb::brand
