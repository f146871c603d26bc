// The choice of an other system: which systems a sub-bank is offered, names in upper case with
// their ids in the same order, what is chosen after a fill, and a choice by the user.
#include "othersys/OtherSystemsForms.h"
#include "othersys/SystemChoice.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/SistemasFixture.h"

#include <QComboBox>
#include <QLabel>

namespace gvb::test {
namespace {

class SystemChoiceTest : public FormsOn<SistemasDb, registerOtherSystemsForms> {
protected:
    void seed() override {
        exec(
            "INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
            "(21, 'sistema r11', 'R11', 1, 1, 0), (22, 'CENTRAL SOLO', '0001', 1, 1, 0), "
            "(23, 'SOLO RECEPTORES', '0001', 1, 0, 1), (24, 'DE R2', 'R2', 1, 0, 0), (25, 'DE R111', 'R111', 1, 0, 0)");
    }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
};

TEST_F(SystemChoiceTest, OffersTheSystemsOfTheBanksAboveAndItsOwn) {
    console(kHeadOffice);
    TForm host;
    othersys::SystemChoice s(&host);
    struct Case {
        const char* code;
        QStringList names, ids;
    } cases[] = {
        {"0001", {"SISTEMA X", "CENTRAL SOLO"}, {"16", "22"}},
        {"R11", {"SISTEMA X", "SISTEMA R1", "SISTEMA R11"}, {"16", "20", "21"}},
        {"R2", {"SISTEMA X", "DE R2"}, {"16", "24"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        ASSERT_TRUE(s.fill(*data, k.code));
        EXPECT_EQ(items(*s.ajustes), k.names);
        EXPECT_EQ(s.Memo1, k.ids);
        EXPECT_EQ(s.ajustes->currentIndex(), -1);
        EXPECT_FALSE(s.chosen());
    }
}

// A sub-bank's console picking a sub-bank below it is offered only the systems its own bank may import and
// close: a system of the bank below is that bank's to process.
TEST_F(SystemChoiceTest, ASubBankIsOfferedOnlyTheSystemsItMayProcess) {
    console(kSubBank);
    TForm host;
    othersys::SystemChoice s(&host);
    ASSERT_TRUE(s.fill(*data, "R111"));
    EXPECT_EQ(items(*s.ajustes), (QStringList{"SISTEMA X", "SISTEMA R1"}));
    ASSERT_TRUE(s.fill(*data, "R11"));
    EXPECT_EQ(items(*s.ajustes), (QStringList{"SISTEMA X", "SISTEMA R1", "SISTEMA R11"}));
}

TEST_F(SystemChoiceTest, WhatIsChosenAfterAFillAndByTheUser) {
    console(kHeadOffice);
    TForm host;
    othersys::SystemChoice s(&host);
    int chosen = 0;
    s.onChoose([&] { ++chosen; });

    ASSERT_TRUE(s.fill(*data, "R11", othersys::SystemChoice::Start::First));
    EXPECT_EQ(s.id(), "16");
    EXPECT_EQ(s.name(), "SISTEMA X");
    ASSERT_TRUE(s.fill(*data, "R11", othersys::SystemChoice::Start::All));
    EXPECT_EQ(items(*s.ajustes).first(), "Todos");
    EXPECT_EQ(s.id(), "Todos");
    EXPECT_TRUE(s.all());
    EXPECT_EQ(chosen, 0) << "a fill is no choice of the user";

    s.ajustes->setCurrentIndex(2);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(s.id(), "20");
    EXPECT_EQ(s.name(), "SISTEMA R1");
    EXPECT_FALSE(s.all());

    ASSERT_TRUE(s.fill(*data, "R11"));
    EXPECT_EQ(s.id(), "") << "a refill forgets the system chosen before";
    EXPECT_EQ(s.name(), "");
}

}  // namespace
}  // namespace gvb::test
