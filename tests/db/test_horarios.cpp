// The hours control on the server: b_age_horario's 48 quarter hours counted from the operations the
// terminals recorded, at the edges of the first and the last quarter hour, against the server's
// clock, and the description of an operation (age_hor_c).
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

class Horarios : public NetworkDb {
protected:
    void op(const std::string& when, const std::string& agency = "A1", const std::string& user = "taq1",
            const std::string& kind = "VE") {
        exec("INSERT INTO age_horarios (fecha, cod_agencia, usuario, codigo, tipo) VALUES (" + q(when) + ", " +
             q(agency) + ", " + q(user) + ", 'SER-1', " + q(kind) + ")");
    }
    std::string hours(const std::string& date, const std::string& hour, const std::string& agency = "A1",
                      const std::string& user = "taq1") {
        return consoleScalar("SELECT IFNULL(b_age_horario(" + q(agency) + ", " + q(user) + ", " + q(date) + ", " +
                             q(hour) + "), 'NULL') AS horas");
    }
    // 48 characters: '0' everywhere but the given slots.
    static std::string slots(std::initializer_list<std::pair<int, char>> set, char rest = '0') {
        std::string s(48, rest);
        for (auto [k, c] : set) s[static_cast<std::size_t>(k)] = c;
        return s;
    }
};

TEST_F(Horarios, QuarterHoursCountTheUsersOperationsFromTheStartHour) {
    // A past day, so every quarter hour has begun.
    op("2026-12-10 07:59:59");   // before the first quarter hour
    op("2026-12-10 08:00:00");   // the first quarter hour's start
    op("2026-12-10 08:14:59");
    op("2026-12-10 08:15:00");   // the second's start
    for (int i = 0; i < 6; ++i) op("2026-12-10 09:0" + std::to_string(i) + ":00");   // six: shown as 5
    op("2026-12-10 12:30:00");
    op("2026-12-10 12:31:00");
    op("2026-12-10 12:44:00");
    op("2026-12-10 19:59:59");   // the last quarter hour's end
    op("2026-12-10 20:00:00");   // after the twelve hours
    op("2026-12-10 10:00:00", "A1", "otro");   // another user of the agency
    op("2026-12-10 10:00:00", "A2", "taq1");   // the same login at another agency
    op("2026-12-11 08:00:00");                 // another day

    EXPECT_EQ(hours("20261210", "08"), slots({{0, '2'}, {1, '1'}, {4, '5'}, {18, '3'}, {47, '1'}}));
    // The same day as a date value, from another start hour: 07:59:59 is in the first quarter hour.
    EXPECT_EQ(consoleScalar("SELECT b_age_horario('A1', 'taq1', DATE('2026-12-10'), '04') AS horas"),
              slots({{15, '1'}, {16, '2'}, {17, '1'}, {20, '5'}, {34, '3'}}));
    // From 10: 19:59:59 and 20:00:00 in the last quarter hours of that window.
    EXPECT_EQ(hours("2026-12-10", "10"), slots({{10, '3'}, {39, '1'}, {40, '1'}}));
    // Codes compare as the tables do: case-insensitively.
    EXPECT_EQ(hours("20261210", "08", "a1", "TAQ1"), hours("20261210", "08"));
    EXPECT_EQ(hours("20261210", "08", "A1", "nadie"), slots({}));
}

TEST_F(Horarios, QuarterHoursNotBegunYetAreMarked) {
    // The fixture's clock: 2026-12-14 10:00:00. From 08:00 the quarter hours up to the one that
    // begins at 10:00 have begun.
    op("2026-12-14 08:05:00");
    op("2026-12-14 10:00:00");
    op("2026-12-14 10:20:00");   // recorded ahead of the clock: not yet
    EXPECT_EQ(hours("20261214", "08"), slots({{0, '1'}, {8, '1'}}, '6').replace(1, 7, "0000000"));
    fixClock("2026-12-14", "10:14:59");
    EXPECT_EQ(hours("20261214", "08").substr(0, 10), "1000000016");
    fixClock("2026-12-14", "07:00:00");
    EXPECT_EQ(hours("20261214", "08"), std::string(48, '6')) << "nothing has begun";
    EXPECT_EQ(hours("20261215", "04"), std::string(48, '6')) << "a day to come";
    fixClock("2026-12-15", "00:00:00");
    EXPECT_EQ(hours("20261214", "10").substr(0, 3), "110") << "every quarter hour of the day before has begun";
    EXPECT_EQ(hours("20261214", "10").find('6'), std::string::npos);
}

TEST_F(Horarios, UnreadableArgumentsGiveNull) {
    for (const char* hour : {"", "x", "24", "-1", "8a"}) EXPECT_EQ(hours("20261210", hour), "NULL") << hour;
    for (const char* date : {"", "fecha", "20261332"}) EXPECT_EQ(hours(date, "08"), "NULL") << date;
    EXPECT_EQ(hours("20261210", "8"), hours("20261210", "08"));
}

TEST_F(Horarios, OperationDescriptions) {
    op("2026-12-10 08:00:00", "A1", "taq1", "IN");
    op("2026-12-10 08:01:00", "A1", "taq1", "ZZ");
    const auto ids = rows("SELECT id FROM age_horarios ORDER BY fecha");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(consoleScalar("SELECT age_hor_c(" + ids[0][0] + ") AS operacion"), "INICIO DE SESION");
    EXPECT_EQ(consoleScalar("SELECT age_hor_c(" + ids[1][0] + ") AS operacion"), "ZZ") << "an unlisted kind: its code";
    EXPECT_EQ(consoleScalar("SELECT age_hor_c(0) AS operacion"), "");
    EXPECT_EQ(consoleScalar("SELECT CONCAT(COUNT(*), '|', MIN(dia), '|', MAX(dia)) AS n FROM dias"), "31|1|31");
}

}  // namespace
