// The animated image: when its timer runs, how frames step, wrap and stop, the setters' range rules,
// what it paints, and the wait window that plays it.
#include "core/AniImg.h"
#include "core/abarra.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using gvb::ui::FrameList;

namespace {

QRgb frameColour(int i) { return QColor::fromHsv(i * 40, 255, 255).rgb(); }

std::unique_ptr<FrameList> makeList(int count, int size = 10) {
    auto list = std::make_unique<FrameList>(size, size);
    for (int i = 0; i < count; ++i) {
        QPixmap pm(size, size);
        pm.fill(QColor(frameColour(i)));
        list->Add(pm);
    }
    return list;
}

}  // namespace

TEST(AnimateImage, TimerRunsOnlyWhenActiveWithMoreThanOneFrame) {
    struct Case {
        int frames;
        bool active;
        bool running;
    };
    for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{6, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, active " << c.active);
        auto list = makeList(c.frames);
        TAnimateImage a;
        a.setImages(list.get());
        a.setActive(c.active);
        EXPECT_EQ(a.TimerRunning(), c.running);
    }

    // Starting jumps to the first frame of the direction, and an emptied range stops the clock.
    auto list = makeList(6);
    TAnimateImage a;
    a.setImages(list.get());
    a.setFrameIndex(2);
    a.setReverse(true);
    a.setActive(true);
    EXPECT_EQ(a.FrameIndex(), 5);
    a.setStartFrame(5);
    EXPECT_FALSE(a.TimerRunning());
}

TEST(AnimateImage, NumLoopsStopsAfterTheLastWrapShowingTheLastFrame) {
    auto list = makeList(4);
    TAnimateImage a;
    a.setImages(list.get());
    a.setNumLoops(2);
    std::vector<int> shown;
    int wraps = 0;
    a.OnFrame = [&](TAnimateImage& s) { shown.push_back(s.FrameIndex()); };
    a.OnWrap = [&](TAnimateImage&) { ++wraps; };
    a.setActive(true);
    for (int i = 0; i < 8 && a.TimerRunning(); ++i) a.TimerTick();
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(wraps, 2);
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(a.TimerRunning());
    EXPECT_EQ(a.FrameIndex(), 3);

    // Starting again counts the loops afresh.
    a.setActive(true);
    EXPECT_EQ(a.LoopCount(), 0);
    EXPECT_EQ(a.FrameIndex(), 0);
}

TEST(AnimateImage, ReverseTakesEffectAtTheNextTickAndWrapsToTheStop) {
    auto list = makeList(4);
    TAnimateImage a;
    a.setImages(list.get());
    int wraps = 0;
    a.OnWrap = [&](TAnimateImage&) { ++wraps; };
    a.setActive(true);
    a.TimerTick();
    a.TimerTick();
    ASSERT_EQ(a.FrameIndex(), 2);
    a.setReverse(true);
    EXPECT_EQ(a.FrameIndex(), 2);   // no restart
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        a.TimerTick();
        shown.push_back(a.FrameIndex());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 3, 2}));
    EXPECT_EQ(wraps, 1);
    EXPECT_EQ(a.LoopCount(), 1);
}

TEST(AnimateImage, FrameRangeSettersKeepTheirRules) {
    auto list = makeList(6);
    TAnimateImage a;
    a.setImages(list.get());
    EXPECT_EQ(a.StartFrame(), 0);
    EXPECT_EQ(a.StopFrame(), 5);
    a.setStartFrame(1);

    // FrameIndex: -1 or within StartFrame .. StopFrame, anything else ignored.
    struct Case {
        int value, expected;
    };
    for (const Case c : {Case{7, 3}, Case{0, 3}, Case{-1, -1}, Case{-9, -1}, Case{4, 4}, Case{1, 1}}) {
        SCOPED_TRACE(c.value);
        a.setFrameIndex(3);
        a.setFrameIndex(c.value);
        EXPECT_EQ(a.FrameIndex(), c.expected);
    }

    a.setFrameIndex(4);
    a.setStopFrame(6);   // beyond the list: ignored
    EXPECT_EQ(a.StopFrame(), 5);
    a.setStopFrame(0);   // below the start: ignored
    EXPECT_EQ(a.StopFrame(), 5);
    a.setStopFrame(2);   // the shown frame moves down into the range
    EXPECT_EQ(a.StopFrame(), 2);
    EXPECT_EQ(a.FrameIndex(), 2);
    a.setStartFrame(3);  // above the stop: ignored
    EXPECT_EQ(a.StartFrame(), 1);

    // A change of the list resets the range; a list that goes away leaves no frames.
    QPixmap extra(10, 10);
    extra.fill(Qt::black);
    list->Add(extra);
    EXPECT_EQ(a.StartFrame(), 0);
    EXPECT_EQ(a.StopFrame(), 6);
    a.setActive(true);
    ASSERT_TRUE(a.TimerRunning());
    list.reset();
    EXPECT_EQ(a.Images(), nullptr);
    EXPECT_EQ(a.StopFrame(), 0);
    EXPECT_FALSE(a.TimerRunning());
    a.setStopFrame(3);   // without a list: ignored
    EXPECT_EQ(a.StopFrame(), 0);
    a.update();          // painting without a list is harmless
}

TEST(AnimateImage, PaintsTheFrameCentredOverWhatLiesBehindOrItsColour) {
    auto list = makeList(2);   // frame 0 is 10 x 10 of frameColour(0)
    struct Case {
        const char* name;
        bool transparent, center, doubleBuffered;
        int frame;
        QPoint framePixel, aroundPixel;
        QColor around;
    };
    const QColor behind(0, 160, 0), own(200, 0, 0);
    const Case cases[] = {
        {"opaque, centred", false, true, false, 0, {20, 20}, {2, 2}, own},
        {"opaque, top left", false, false, false, 0, {5, 5}, {20, 20}, own},
        {"transparent, centred", true, true, false, 0, {20, 20}, {2, 2}, behind},
        {"transparent, double-buffered", true, true, true, 0, {16, 24}, {38, 38}, behind},
        {"no frame", false, true, false, -1, {-1, -1}, {20, 20}, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(40, 40);
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, behind);
        parent.setPalette(pal);
        auto* a = new TAnimateImage(&parent);
        a->setGeometry(0, 0, 40, 40);
        a->setImages(list.get());
        a->setColor(own);
        a->setTransparent(c.transparent);
        a->setCenter(c.center);
        a->setDoubleBuffered(c.doubleBuffered);
        a->setFrameIndex(c.frame);
        const QImage img = parent.grab().toImage();
        if (c.framePixel.x() >= 0) {
            EXPECT_EQ(img.pixel(c.framePixel), frameColour(0));
        }
        EXPECT_EQ(img.pixel(c.aroundPixel), c.around.rgb());
    }
}

TEST(WaitWindow, PlaysItsSixDrawnFramesWhileTheSpareAnimationStaysHidden) {
    TfrmAbarra f;
    EXPECT_EQ(f.size(), QSize(363, 153));
    EXPECT_EQ(f.Label1->text(), "Espere un ");
    EXPECT_EQ(f.Label2->text(), "Momento......");
    ASSERT_EQ(f.ImageList1->Count(), 6);
    EXPECT_EQ(f.ImageList1->Frame(0).size(), QSize(113, 68));
    // Our own frames: every one differs from the next, so the balls move.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(f.ImageList1->Frame(i).toImage(), f.ImageList1->Frame((i + 1) % 6).toImage()) << i;

    EXPECT_TRUE(f.AnimateImage2->Active());
    EXPECT_TRUE(f.AnimateImage2->TimerRunning());
    EXPECT_EQ(f.AnimateImage2->Interval(), 300);
    EXPECT_EQ(f.AnimateImage2->StopFrame(), 5);
    EXPECT_TRUE(f.AnimateImage2->DoubleBuffered());
    EXPECT_FALSE(f.AnimateImage1->isVisibleTo(&f));
    EXPECT_EQ(f.AnimateImage1->Interval(), 100);
    EXPECT_FALSE(f.AnimateImage1->Active());
}
