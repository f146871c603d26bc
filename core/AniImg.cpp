/*
 * FrameList keeps frames forced to one size and emits Change after each Add and Clear.
 * TAnimateImage watches a list it does not own through two connections. On each Change it resets
 * its range to the whole list and re-decides whether the QTimer runs. checkTimer starts the timer
 * only while Active and the range spans at least two frames. TimerTick steps FFrameIndex in the
 * chosen direction, counts wraps, and stops after NumLoops. Painting draws the current frame,
 * directly or through an offscreen image.
 */
#include "core/AniImg.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

namespace gvb::ui {

FrameList::FrameList(int width, int height, QObject* parent) : QObject(parent), width_(width), height_(height) {}

int FrameList::Add(const QPixmap& frame) {
    // A frame of another size is stretched without keeping its aspect: a 64x32 pixmap in a 32x32
    // list is squashed.
    if (frame.size() == QSize(width_, height_))
        frames_.push_back(frame);
    else
        frames_.push_back(frame.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Q_EMIT Change();
    return Count() - 1;
}

void FrameList::Clear() {
    frames_.clear();
    Q_EMIT Change();
}

}  // namespace gvb::ui

TAnimateImage::TAnimateImage(QWidget* parent) : QWidget(parent) {
    // The control starts at 100x100, filled with the palette's window colour, and advances every
    // 250 ms by default.
    resize(100, 100);
    FColor = palette().color(QPalette::Window);
    FTimer = new QTimer(this);
    FTimer->setInterval(250);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
}

TAnimateImage::~TAnimateImage() {
    // The list outlives or not; either way it must not call back into a control being destroyed.
    disconnect(FImageChangeLink);
    disconnect(FImageGoneLink);
}

void TAnimateImage::setActive(bool v) {
    if (v == FActive) return;
    FActive = v;
    checkTimer();
}

void TAnimateImage::setCenter(bool v) {
    if (v == FCenter) return;
    FCenter = v;
    update();
}

void TAnimateImage::setTransparent(bool v) {
    if (v == FTransparent) return;
    FTransparent = v;
    update();
}

void TAnimateImage::setDoubleBuffered(bool v) {
    if (v == FDoubleBuffered) return;
    FDoubleBuffered = v;
    update();
}

void TAnimateImage::setColor(const QColor& c) {
    if (c == FColor) return;
    FColor = c;
    update();
}

void TAnimateImage::setAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    applyAutoSize();
}

void TAnimateImage::setFrameIndex(int v) {
    // Values below -1 are clamped to -1, which always passes the range test and hides the frame.
    if (v < -1) v = -1;
    if (v == FFrameIndex) return;
    if (v == -1 || (v >= FStartFrame && v <= FStopFrame)) {
        FFrameIndex = v;
        update();
    }
}

void TAnimateImage::setStartFrame(int v) {
    if (v < 0) v = 0;
    // The start frame may equal the stop frame but never pass it.
    if (v == FStartFrame || v > FStopFrame) return;
    FStartFrame = v;
    // A shown frame that falls before the new start is moved onto it; -1 stays hidden.
    if (FFrameIndex >= 0 && FFrameIndex < v) {
        FFrameIndex = v;
        update();
    }
    checkTimer();
}

void TAnimateImage::setStopFrame(int v) {
    if (v < 0) v = 0;
    // Without an image list the stop frame cannot be changed.
    if (v == FStopFrame || v < FStartFrame || !FImages || v >= FImages->Count()) return;
    FStopFrame = v;
    if (FFrameIndex > v) {
        FFrameIndex = v;
        update();
    }
    checkTimer();
}

void TAnimateImage::setImages(gvb::ui::FrameList* list) {
    // Returning early keeps the same list from being connected twice.
    if (list == FImages) return;
    // The old list's signals are cut before switching, so they no longer reach this control.
    disconnect(FImageChangeLink);
    disconnect(FImageGoneLink);
    FImages = list;
    if (list) {
        FImageChangeLink = connect(list, &gvb::ui::FrameList::Change, this, [this] { imageListChanged(); });
        // When the list is destroyed, the control drops it, so FImages does not keep pointing at
        // it.
        FImageGoneLink = connect(list, &QObject::destroyed, this, [this] { setImages(nullptr); });
    }
    // This also runs for nullptr: the range falls back to 0..0 and the timer stops.
    imageListChanged();
}

int TAnimateImage::Interval() const { return FTimer->interval(); }
void TAnimateImage::setInterval(int ms) { FTimer->setInterval(ms); }
bool TAnimateImage::TimerRunning() const { return FTimer->isActive(); }

void TAnimateImage::imageListChanged() {
    const int count = FImages ? FImages->Count() : 0;
    FStartFrame = 0;
    // For example, five frames give 0..4, while zero or one frame gives 0..0, which checkTimer
    // treats as nothing to play.
    FStopFrame = count > 1 ? count - 1 : 0;
    if (FFrameIndex >= 0 && FFrameIndex < FStartFrame) FFrameIndex = FStartFrame;
    if (FFrameIndex > FStopFrame) FFrameIndex = FStopFrame;
    applyAutoSize();
    update();
    checkTimer();
}

void TAnimateImage::checkTimer() {
    const bool run = FActive && FStopFrame - FStartFrame > 0;
    // Only a change between running and stopped acts, so moving the range while playing does not
    // restart the loop.
    if (run == FTimer->isActive()) return;
    if (!run) {
        FTimer->stop();
        return;
    }
    // Each start counts loops afresh and begins at the first frame of the playing direction.
    FLoopCount = 0;
    FFrameIndex = FReverse ? FStopFrame : FStartFrame;
    update();
    FTimer->start();
}

void TAnimateImage::TimerTick() {
    int next;
    bool wrapped = false;
    if (FReverse) {
        next = FFrameIndex - 1;
        if (next < FStartFrame) {
            next = FStopFrame;
            wrapped = true;
        }
    } else {
        next = FFrameIndex + 1;
        // For example, with start 1 and stop 3 playing forward, the frames run 1, 2, 3, then wrap
        // to 1 with LoopCount 1.
        if (next > FStopFrame) {
            next = FStartFrame;
            wrapped = true;
        }
    }
    if (wrapped) {
        ++FLoopCount;
        if (OnWrap) OnWrap(*this);
        // OnWrap still fires on the final wrap. setActive(false) stops the timer, and the check
        // below then keeps the last frame shown rather than the wrapped one.
        if (FNumLoops > 0 && FLoopCount >= FNumLoops) setActive(false);
    }
    if (FActive) {
        FFrameIndex = next;
        update();
        if (OnFrame) OnFrame(*this);
    }
}

QSize TAnimateImage::sizeHint() const {
    // With AutoSize the hint is the list's frame size; otherwise it is the current size.
    if (FAutoSize && FImages) return {FImages->Width(), FImages->Height()};
    return size();
}

void TAnimateImage::applyAutoSize() {
    if (FAutoSize && FImages) resize(FImages->Width(), FImages->Height());
}

void TAnimateImage::drawFrame(QPainter& p) {
    // A transparent control fills nothing: what lies behind it has been painted already.
    if (!FTransparent) p.fillRect(rect(), FColor);
    if (!FImages || FFrameIndex < 0 || FFrameIndex >= FImages->Count()) return;
    int x = 0, y = 0;
    if (FCenter) {
        // A frame wider than the control gives a negative offset: width 100 and frame 120 give
        // x=-10, cropping both sides equally.
        x = (width() - FImages->Width()) / 2;
        y = (height() - FImages->Height()) / 2;
    }
    p.drawPixmap(x, y, FImages->Frame(FFrameIndex));
}

void TAnimateImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!FDoubleBuffered) {
        drawFrame(p);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // The buffer is sized in device pixels and starts transparent, so high-DPI output stays sharp
    // and a transparent control still shows what lies behind it.
    QImage buffer((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(dpr);
    buffer.fill(Qt::transparent);
    {
        QPainter bp(&buffer);
        drawFrame(bp);
    }
    p.drawImage(0, 0, buffer);
}

void TAnimateImage::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    // The callback runs after the base handler, with the control as Sender.
    if (OnMouseEnter) OnMouseEnter(*this);
}

void TAnimateImage::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (OnMouseLeave) OnMouseLeave(*this);
}
