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
        m.codigo->setText(code);
        FormDriver drive;
        drive.when("TfrmMensa3", [&](TForm&) { check(m); });
        m.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
};

TEST_F(Mensa3, AgencySubBankAndUnknownCodes) {
    console(kHeadOffice);
    show("A", "A111", [](TfrmMensa3& m) {
        EXPECT_TRUE(m.agenciaCodigo->isVisibleTo(&m));
        EXPECT_EQ(m.agenciaCodigo->text(), "A111");
        EXPECT_EQ(m.ultimoPago->text(), "11/12/2026");   // "Ultimo Pago fue :"
        EXPECT_EQ(m.montoUltimoPago->text(), "30.00");
        EXPECT_FALSE(m.bancoCodigo->text().isEmpty());
        EXPECT_FALSE(m.saldo->text().isEmpty());
    });
    // Never paid: no date, no amount.
    show("A", "A1111", [](TfrmMensa3& m) {
        EXPECT_EQ(m.agenciaCodigo->text(), "A1111");
        EXPECT_TRUE(m.ultimoPago->text().isEmpty());
        EXPECT_TRUE(m.montoUltimoPago->text().isEmpty());
        EXPECT_EQ(m.ultimaVenta->text(), "12/12/2026");   // its last sale, on the last closed day
    });
    // A sub-bank hides the agency lines; its own last payment (R1 on the 13th).
    show("R", "R1", [](TfrmMensa3& m) {
        EXPECT_FALSE(m.agenciaCodigo->isVisibleTo(&m));
        EXPECT_FALSE(m.agenciaCodigoTitulo->isVisibleTo(&m));
        EXPECT_EQ(m.bancoCodigo->text(), "R1");
        EXPECT_EQ(m.ultimoPago->text(), "13/12/2026");
        EXPECT_EQ(m.montoUltimoPago->text(), "300.00");
    });
    show("A", "A1", [](TfrmMensa3& m) {
        EXPECT_TRUE(m.agenciaCodigo->isVisibleTo(&m));
        EXPECT_TRUE(m.agenciaNombre->isVisibleTo(&m));
        EXPECT_EQ(m.ultimoPago->text(), "12/12/2026");
    });
    // A code without a row: nothing of the notice before.
    show("A", "ZZ9", [](TfrmMensa3& m) {
        for (QLabel* l : {m.bancoCodigo, m.bancoNombre, m.agenciaCodigo, m.agenciaNombre, m.saldo, m.ultimaVenta,
                          m.montoUltimoPago, m.ultimoPago})
            EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    });
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
