#include "core/abarra.h"

#include "core/AniImg.h"
#include "core/Branding.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>

#include <cmath>
#include <numbers>

TfrmAbarra* frmAbarra = nullptr;

void TfrmAbarra::DrawFrames(gvb::ui::FrameList& list) {
    constexpr int frames = 6;
    const int w = list.Width(), h = list.Height();
    const QColor colours[3] = {QColor(0xD0, 0x20, 0x20), QColor(0xE8, 0xB0, 0x10), QColor(0x20, 0x50, 0xC0)};
    const int r = std::min(w / 8, h / 5);
    const int floor = h - 6;
    for (int k = 0; k < frames; ++k) {
        QPixmap pm(w, h);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        for (int j = 0; j < 3; ++j) {
            // Each ball is two frames behind the one on its left: a wave runs through the row.
            const double phase = std::fmod(k + frames - 2.0 * j, frames) / frames;
            const double lift = std::sin(phase * std::numbers::pi) * (floor - 2 * r - 4);
            const int cx = w * (2 * j + 1) / 6;
            const int cy = static_cast<int>(std::lround(floor - r - lift));
            // Shadow on the floor, smaller the higher the ball flies.
            const double s = 1.0 - lift / (floor - 2.0 * r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawEllipse(QPointF(cx, floor + 2), r * (0.5 + 0.5 * s), 2.5);
            gvb::brand::paintBall(p, QPointF(cx, cy), r, colours[j], j + 1);
        }
        p.end();
        list.Add(pm);
    }
}

TfrmAbarra::TfrmAbarra(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmAbarra"));
    setFixedSize(363, 153);

    ImageList1 = new gvb::ui::FrameList(113, 68, this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    DrawFrames(*ImageList1);

    QFont big = font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    Label1 = new QLabel(QStringLiteral("Espere un "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(big);
    Label1->setGeometry(184, 36, 175, 34);
    Label2 = new QLabel(QStringLiteral("Momento......"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(big);
    Label2->setGeometry(184, 80, 175, 34);

    AnimateImage1 = new TAnimateImage(this);
    AnimateImage1->setObjectName(QStringLiteral("AnimateImage1"));
    AnimateImage1->setGeometry(8, 12, 169, 129);
    AnimateImage1->setImages(ImageList1);
    AnimateImage1->setStartFrame(0);
    AnimateImage1->setStopFrame(5);
    AnimateImage1->setInterval(100);
    AnimateImage1->hide();

    AnimateImage2 = new TAnimateImage(this);
    AnimateImage2->setObjectName(QStringLiteral("AnimateImage2"));
    AnimateImage2->setGeometry(8, 12, 169, 129);
    AnimateImage2->setImages(ImageList1);
    AnimateImage2->setStartFrame(0);
    AnimateImage2->setStopFrame(5);
    AnimateImage2->setInterval(300);
    AnimateImage2->setDoubleBuffered(true);
    AnimateImage2->setActive(true);
}

void TfrmAbarra::showEvent(QShowEvent* e) {
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    TForm::showEvent(e);
}
