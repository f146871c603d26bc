#include "tests/support/Session.h"

#include <gtest/gtest.h>

#include <vector>

namespace gvb::test {

std::string openSession(db::Connection& conn, const std::string& user, const std::string& password,
                   const std::string& bank, const std::string& token) {
    std::vector<db::ResultSet> rs;
    const std::string sql = "SELECT b_ent_ban(" + conn.quote(user) + "," + conn.quote(password) + "," +
                            conn.quote(bank) + "," + conn.quote(token) + ") AS Yeap";
    if (!conn.execute(sql, &rs) || rs.empty() || rs[0].rows.empty() || !rs[0].rows[0][0]) {
        ADD_FAILURE() << "sign-in of " << user << ": " << conn.lastError().message;
        return {};
    }
    return *rs[0].rows[0][0];
}

void mustOpenSession(db::Connection& conn, const std::string& user, const std::string& password,
                const std::string& bank, const std::string& token) {
    const std::string answer = openSession(conn, user, password, bank, token);
    EXPECT_GE(answer.size(), 100u) << "sign-in of " << user << " at " << bank << " answered " << answer;
}

}  // namespace gvb::test
