// The weekday mask: a day text of the loan lists read into the mask, BinToInt's own rules, and the
// day checklist ticked from a mask and read back.
#include "core/DayMask.h"
#include "platform/Controls.h"

#include <gtest/gtest.h>

TEST(DayMask, DayTextAndBinaryDigits) {
    struct Case {
        const char* text;
        int mask;
    };
    // One character per weekday, Monday first.
    for (const Case& c : {Case{"1010000", 5}, Case{"0000001", 64}, Case{"1111111", 127}, Case{"0000000", 0},
                          Case{"10x0000", 0}, Case{"", 0}, Case{"1 10000", 0}})
        EXPECT_EQ(gvb::days::maskOfDayText(QString::fromLatin1(c.text)), c.mask) << c.text;
    // Read from the left, upper-cased, a trailing "B" dropped.
    EXPECT_EQ(gvb::days::BinToInt("101"), 5u);
    EXPECT_EQ(gvb::days::BinToInt("101B"), 5u);
    EXPECT_EQ(gvb::days::BinToInt("101b"), 5u);
    EXPECT_EQ(gvb::days::BinToInt("10B1"), 0u);
    EXPECT_EQ(gvb::days::BinToInt("1000000"), 64u);
}

TEST(DayMask, ChecklistTicksAndSums) {
    auto* days = gvb::days::makeDayList(nullptr);
    ASSERT_EQ(days->Items(), (QStringList{"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"}));
    for (int k : {0, 2, 4}) days->setChecked(k, true);
    EXPECT_EQ(gvb::days::maskOfTicks(*days), 21);
    gvb::days::tickMask(*days, 5);
    EXPECT_EQ(days->checkedIndexes(), (QList<int>{0, 2}));
    gvb::days::tickMask(*days, 127);
    EXPECT_EQ(gvb::days::maskOfTicks(*days), 127);
    gvb::days::tickMask(*days, 0);
    EXPECT_EQ(gvb::days::maskOfTicks(*days), 0);
    delete days;
}
