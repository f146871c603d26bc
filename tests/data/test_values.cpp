// The data module's value routines, case by case.
#include "core/base/Data.h"
#include "tests/data/Notices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TextCase {
    QString in;
    QString out;
};

// Runs f on each input; a failure names the function and the input.
void expectAll(QString (*f)(const QString&), const std::vector<TextCase>& cases, const char* name) {
    for (const auto& c : cases) EXPECT_EQ(f(c.in), c.out) << name << "(\"" << c.in.toStdString() << "\")";
}

TEST(Values, Mino) {
    // The cases show mino returns the text before the first space, or empty when there is no space
    // or the text starts with one.
    expectAll(&TfrmData::mino,
              {{"0001 BANCA CENTRAL", "0001"}, {"0001", ""}, {"Todos ", "Todos"}, {" x", ""}, {"", ""},
               {"A1  doble", "A1"}},
              "mino");
}

TEST(Values, Lafecha) {
    // d/m/yyyy becomes yyyymmdd with day and month zero-padded. Text without slashes, like "2024",
    // comes back unchanged.
    expectAll(&TfrmData::lafecha,
              {{"5/3/2024", "20240305"}, {"15/11/2024", "20241115"}, {"1/1/2025", "20250101"},
               {"05/03/2024", "20240305"}, {"31/12/1999", "19991231"}, {"2024", "2024"}},
              "lafecha");
}

TEST(Values, RoundEurosRoundsTwice) {
    struct Case {
        double in, out;
    };
    // 0.0049 → 0.01 and 0.5546875 → 0.56 show the two roundings: first to three places (0.005,
    // 0.555), then to two. Halves go away from zero, as in -2.625 → -2.63.
    const std::vector<Case> cases = {
        {-2.625, -2.63}, {0.004, 0.0},   {0.0049, 0.01}, {0.5546875, 0.56}, {1.005, 1.01},
        {2.675, 2.68},   {0.0, 0.0},     {-0.004, 0.0},  {10.0, 10.0},      {1234567.894999, 1234567.9},
        {0.1 + 0.2, 0.3}, {-1.0049, -1.01}, {99.994, 99.99},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TfrmData::RoundEuros(c.in), c.out) << c.in;
    // Already rounded amounts come back unchanged.
    for (int cents = -100000; cents <= 100000; cents += 7)
        ASSERT_DOUBLE_EQ(TfrmData::RoundEuros(cents / 100.0), cents / 100.0) << cents;
}

TEST(Values, Separators) {
    // cambio and cambio2 replace only the first separator ("1,2,3" → "1.2,3"). cambiopto removes
    // every dot.
    expectAll(&TfrmData::cambio, {{"12,5", "12.5"}, {"1,2,3", "1.2,3"}, {"7", "7"}}, "cambio");
    expectAll(&TfrmData::cambio2, {{"12.5", "12,5"}, {"1.2.3", "1,2.3"}, {"7", "7"}}, "cambio2");
    expectAll(&TfrmData::cambiopto, {{"9.876.543", "9876543"}, {"", ""}}, "cambiopto");
    EXPECT_EQ(TfrmData::cambiocoma("9,876,543.21"), "9876543.21");
    // With ',' given as the decimal mark, cambiocoma returns the text untouched, trailing space
    // included.
    EXPECT_EQ(TfrmData::cambiocoma("9.876,21 ", QLatin1Char(',')), "9.876,21 ");
    EXPECT_EQ(TfrmData::cambio4("9,876,543.21  "), "9876543.21");
    EXPECT_EQ(TfrmData::cambio4("9.876.543,21", QLatin1Char(',')), "9876543,21");
    // cambio4 drops the thousands separators and trailing whitespace but keeps the leading space.
    EXPECT_EQ(TfrmData::cambio4(" 1,000\t"), " 1000");
}

TEST(Values, SoloNroLetsNumbersThrough) {
    gvb::test::NoticeRecorder rec;
    // Backspace (8), Enter (13), the signs, the dot, digits and 'Z' give "" and no notice.
    for (QChar k : {QChar(8), QChar(13), QChar('+'), QChar('-'), QChar('.'), QChar('0'), QChar('9'), QChar('Z')})
        EXPECT_EQ(TfrmData::SoloNro(k), "") << int(k.unicode());
    EXPECT_TRUE(rec.events.empty());
    // Every other key shown, including lowercase 'z', gives "t" and one notice each.
    for (QChar k : {QChar('z'), QChar(','), QChar('a'), QChar(' ')}) EXPECT_EQ(TfrmData::SoloNro(k), "t");
    EXPECT_EQ(rec.texts(), QStringList(4, "Por favor introduzca numeros"));
}

TEST(Values, PaymentAndDeviceTexts) {
    expectAll(&TfrmData::tipopago,
              {{"0", "Efectivo"}, {"1", "Tranferencia"}, {"2", "Deposito"}, {"3", "Cheque"}, {"4", "4"}, {"", ""}},
              "tipopago");
    expectAll(&TfrmData::tipodispo, {{"1", "Celular"}, {"2", "Table"}, {"3", "Otro Dispo."}, {"0", "0"}},
              "tipodispo");
}

TEST(Values, WeekdaysAndIsoWeeks) {
    EXPECT_EQ(TfrmData::Dianombre(QDate(2024, 3, 3)), "Domingo");
    EXPECT_EQ(TfrmData::Dianombre(QDate(2024, 3, 6)), QString::fromUtf8("Miércoles"));
    EXPECT_EQ(TfrmData::Dianombre(QDate(2024, 3, 9)), QString::fromUtf8("Sábado"));
    struct Case {
        QDate d;
        int week;
    };
    const std::vector<Case> weeks = {
        {QDate(2021, 1, 3), 53},   {QDate(2021, 1, 4), 1},    {QDate(2024, 12, 30), 1}, {QDate(2024, 12, 29), 52},
        {QDate(2026, 12, 31), 53}, {QDate(2027, 1, 1), 53},   {QDate(2027, 1, 4), 1},   {QDate(2023, 1, 1), 52},
        {QDate(2020, 12, 31), 53}, {QDate(2025, 6, 15), 24},
    };
    for (const auto& w : weeks) EXPECT_EQ(TfrmData::GetWeekNumber(w.d), w.week) << w.d.toString().toStdString();
}

TEST(Values, BackslashesAndVersion) {
    // Each backslash is doubled: two become four and one becomes two.
    EXPECT_EQ(TfrmData::insertaresla("C:\\\\datos\\x"), "C:\\\\\\\\datos\\\\x");
    EXPECT_EQ(TfrmData::insertaresla("sin barras"), "sin barras");
    const QStringList parts = QString(GVB_VERSION).split('.');
    // A leading space, then the first three dot-separated parts of GVB_VERSION.
    EXPECT_EQ(TfrmData::GetAppVersion(), " " + parts.mid(0, 3).join('.'));
}

TEST(Values, DateWindows) {
    TfrmData d;
    // A default-constructed module has no window, so even an old date is outside it.
    EXPECT_FALSE(d.tipox(QDate(2000, 1, 1)));   // no window before sign-in
    d.dias = QDate(2024, 3, 1);
    d.dias_cargo = QDate(2024, 3, 10);
    // Both windows hold only for dates strictly before their limit; the limit day itself is
    // outside.
    EXPECT_TRUE(d.tipox(QDate(2024, 2, 29)));
    EXPECT_FALSE(d.tipox(QDate(2024, 3, 1)));
    EXPECT_TRUE(d.tipox_cargo(QDate(2024, 3, 9)));
    EXPECT_FALSE(d.tipox_cargo(QDate(2024, 3, 10)));
}

TEST(Values, DayNumbers) {
    // Days are counted from 30 Dec 1899 as day 0. 1900 is not a leap year, so one year on is 365.
    // An invalid date gives 0.
    EXPECT_EQ(gvb::dayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(gvb::dayNumber(QDate(1900, 12, 30)), 365);
    EXPECT_EQ(gvb::dayNumber(QDate(2024, 3, 5)), 45356);
    EXPECT_EQ(gvb::dayNumber(QDate()), 0);
    EXPECT_EQ(gvb::fromDayNumber(45356), QDate(2024, 3, 5));
}

}  // namespace
