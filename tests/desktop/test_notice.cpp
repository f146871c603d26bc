// A notice of a form that refreshes itself, on a real desktop (the window manager decides what takes
// the focus): one open at a time, the new text in it, and the focus stays where the user is typing.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<QMessageBox*> openNotices() {
    QList<QMessageBox*> open;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible()) open << box;
    return open;
}

TEST(Notice, ANewNoticeReplacesTheOpenOneAndLeavesTheFocus) {
    gvb::ui::setDialogSink(nullptr);   // Qt's own boxes
    QWidget w;
    auto* typing = new QLineEdit(&w);
    w.show();
    typing->setFocus();
    // The user is typing in a window of ours. On a busy machine the window manager may not grant the
    // first activation (an earlier test's window held the focus): it is asked again until it does.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!w.isActiveWindow()) w.activateWindow();
            return QApplication::focusWidget() == typing;
        },
        10000));
    ShowNotice("Primera");
    ASSERT_TRUE(QTest::qWaitFor([] { return openNotices().size() == 1; }, 5000));
    QTest::keyClicks(QApplication::focusWidget(), "12");   // the user goes on typing
    ShowNotice("Segunda");
    QTest::qWait(500);   // time for the window manager to give the focus away, if it would
    ASSERT_EQ(openNotices().size(), 1);
    EXPECT_EQ(openNotices().front()->text(), "Segunda");
    EXPECT_EQ(QApplication::focusWidget(), typing);
    EXPECT_EQ(typing->text(), "12");
    openNotices().front()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return openNotices().isEmpty(); }, 5000));
    ShowNotice("Tercera");   // once closed, the next notice opens anew
    ASSERT_TRUE(QTest::qWaitFor([] { return openNotices().size() == 1; }, 5000));
    EXPECT_EQ(openNotices().front()->text(), "Tercera");
    openNotices().front()->close();
}

}  // namespace
