// The amount box: keys that can never be part of an amount are dropped as typed, a text the amount
// rule refuses is named and the box keeps the focus, and the plain number goes on.
#include "platform/AmountBox.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using gvb::ui::AmountBox;

TEST(AmountBoxTest, TypedKeysTakeAndPlainText) {
    gvb::ui::DialogRecorder boxes;
    AmountBox box(nullptr, QStringLiteral("El tope"), {.integers = 12, .places = 2});
    box.show();
    QTest::keyClicks(&box, "1x0,000");
    EXPECT_EQ(box.text(), "10,000");   // a letter never goes in
    EXPECT_EQ(box.amountText(), "10000");
    EXPECT_EQ(box.take(), gvb::Decimal::fromInt(10000));

    // A "-" goes in where the field takes no sign, and the rule refuses it: never 5 stored for "-5".
    box.clear();
    QTest::keyClicks(&box, "-5");
    EXPECT_EQ(box.text(), "-5");
    EXPECT_FALSE(box.take());
    EXPECT_EQ(boxes.last(), "El tope no puede ser negativo");

    box.setText("1,5000");
    EXPECT_FALSE(box.take());
    EXPECT_EQ(boxes.last().toStdString(),
              "El tope: \"1,5000\" no es un número válido (decimales con punto, miles con coma)");
    EXPECT_EQ(box.amountText(), "1,5000");   // as typed: the server refuses it in the same words

    box.clear();
    EXPECT_EQ(box.take(gvb::Decimal()), gvb::Decimal());   // empty, allowed
    EXPECT_FALSE(box.take());
    EXPECT_EQ(boxes.last(), "Ingrese El tope");

    box.setRule({.integers = 3, .places = 0, .sign = true});
    box.clear();
    QTest::keyClicks(&box, "-12");
    EXPECT_EQ(box.take(), gvb::Decimal::fromInt(-12));
    box.setAmount(*gvb::Decimal::parse("7.5"));
    EXPECT_EQ(box.text(), "8");   // written with the rule's places
    box.setRule({.integers = 12, .places = 2, .sign = true});
    box.setAmount(*gvb::Decimal::parse("-1250000.5"));
    EXPECT_EQ(box.text(), "-1,250,000.50");   // thousands grouped, and read back as it was
    EXPECT_EQ(box.take(), *gvb::Decimal::parse("-1250000.50"));
}
