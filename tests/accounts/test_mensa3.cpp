// The payment notice: the date of an agency's last payment, an agency that never paid, the agency
// lines of a sub-bank's notice hidden and shown again, and a code without a row showing nothing of
// the notice before it.
#include "accounts/Mensa3.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"

#include <QLabel>

#include <functional>

using namespace gvb::test;

namespace {

class Mensa3 : public SheetDb {
protected:
    void seed() override {
        SheetDb::seed();
        ASSERT_NE(pay("A111", "2026-12-11", "30.00"), "0");   // three days before the business date
    }
    void show(const QString& marca, const QString& code, const std::function<void(TfrmMensa3&)>& check) {
        auto& m = gvb::ui::single<TfrmMensa3>();
        m.marca->setText(marca);
        m.Label17->setText(code);
        FormDriver drive;
        drive.when("TfrmMensa3", [&](TForm&) { check(m); });
        m.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
};

TEST_F(Mensa3, AgencySubBankAndUnknownCodes) {
    console(kHeadOffice);
    show("A", "A111", [](TfrmMensa3& m) {
        EXPECT_TRUE(m.Label6->isVisibleTo(&m));
        EXPECT_EQ(m.Label6->text(), "A111");
        EXPECT_EQ(m.Label10->text(), "11/12/2026");   // "Ultimo Pago fue :"
        EXPECT_EQ(m.Label11->text(), "30.00");
        EXPECT_FALSE(m.Label2->text().isEmpty());
        EXPECT_FALSE(m.Label15->text().isEmpty());
    });
    // Never paid: no date, no amount.
    show("A", "A1111", [](TfrmMensa3& m) {
        EXPECT_EQ(m.Label6->text(), "A1111");
        EXPECT_TRUE(m.Label10->text().isEmpty());
        EXPECT_TRUE(m.Label11->text().isEmpty());
        EXPECT_EQ(m.Label13->text(), "12/12/2026");   // its last sale, on the last closed day
    });
    // A sub-bank hides the agency lines; its own last payment (R1 on the 13th).
    show("R", "R1", [](TfrmMensa3& m) {
        EXPECT_FALSE(m.Label6->isVisibleTo(&m));
        EXPECT_FALSE(m.Label5->isVisibleTo(&m));
        EXPECT_EQ(m.Label2->text(), "R1");
        EXPECT_EQ(m.Label10->text(), "13/12/2026");
        EXPECT_EQ(m.Label11->text(), "300.00");
    });
    show("A", "A1", [](TfrmMensa3& m) {
        EXPECT_TRUE(m.Label6->isVisibleTo(&m));
        EXPECT_TRUE(m.Label8->isVisibleTo(&m));
        EXPECT_EQ(m.Label10->text(), "12/12/2026");
    });
    // A code without a row: nothing of the notice before.
    show("A", "ZZ9", [](TfrmMensa3& m) {
        for (QLabel* l : {m.Label2, m.Label4, m.Label6, m.Label8, m.Label15, m.Label13, m.Label11, m.Label10})
            EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    });
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
