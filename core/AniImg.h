#pragma once
// A picture control that plays the frames of an image list one after another on a timer, from
// StartFrame to StopFrame (or backwards), endlessly or for NumLoops loops.
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class QTimer;

namespace gvb::ui {

// An image list: frames of one size, indexed from 0. Tells its users when it changes.
class FrameList : public QObject {
    Q_OBJECT
public:
    FrameList(int width, int height, QObject* parent = nullptr);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(frames_.size()); }
    // Adds a frame (scaled to the list's size when it differs); returns its index.
    int Add(const QPixmap& frame);
    void Clear();
    const QPixmap& Frame(int index) const { return frames_.at(static_cast<size_t>(index)); }

Q_SIGNALS:
    void Change();

private:
    int width_, height_;
    std::vector<QPixmap> frames_;
};

}  // namespace gvb::ui

class TAnimateImage : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TAnimateImage& Sender)>;

    explicit TAnimateImage(QWidget* parent = nullptr);
    ~TAnimateImage() override;

    bool Active() const { return FActive; }
    void setActive(bool v);
    bool Center() const { return FCenter; }
    void setCenter(bool v);
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool v);
    // -1 shows no frame; other values outside StartFrame .. StopFrame are ignored.
    int FrameIndex() const { return FFrameIndex; }
    void setFrameIndex(int v);
    int StartFrame() const { return FStartFrame; }
    void setStartFrame(int v);
    // Taken only when an image list is set and the value is below its count.
    int StopFrame() const { return FStopFrame; }
    void setStopFrame(int v);
    bool Reverse() const { return FReverse; }
    void setReverse(bool v) { FReverse = v; }
    int NumLoops() const { return FNumLoops; }      // 0: endless
    void setNumLoops(int v) { FNumLoops = v; }
    int LoopCount() const { return FLoopCount; }    // loops completed since the animation started
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void setDoubleBuffered(bool v);
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool v);
    QColor Color() const { return FColor; }         // the fill when not transparent
    void setColor(const QColor& c);
    gvb::ui::FrameList* Images() const { return FImages; }   // not owned
    void setImages(gvb::ui::FrameList* list);
    int Interval() const;
    void setInterval(int ms);
    bool TimerRunning() const;

    TNotifyEvent OnFrame;        // after each new frame
    TNotifyEvent OnWrap;         // at each wrap of the loop
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // One step of the animation: what the timer does at every tick.
    void TimerTick();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void imageListChanged();
    void checkTimer();
    void drawFrame(QPainter& p);
    void applyAutoSize();

    bool FActive = false;
    bool FCenter = true;
    bool FTransparent = true;
    int FFrameIndex = 0;
    int FStartFrame = 0;
    int FStopFrame = 0;
    bool FReverse = false;
    int FNumLoops = 0;
    int FLoopCount = 0;
    bool FDoubleBuffered = false;
    bool FAutoSize = false;
    QColor FColor;
    gvb::ui::FrameList* FImages = nullptr;
    QMetaObject::Connection FImageChangeLink, FImageGoneLink;
    QTimer* FTimer = nullptr;
};
