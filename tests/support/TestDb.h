#pragma once
// The live-database test harness. One database per test process (gvbt_<pid>), created from the
// project's schema and routines on first use, dropped at exit. Before every test the tables the
// previous test touched are emptied and the rows the schema seeds are put back, so each test starts
// from the schema plus its own fixture rows.
#include "platform/base/Db.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace gvb::test {

using Rows = std::vector<std::vector<std::string>>;   // NULL reads as "NULL"

class TestDb {
public:
    static TestDb& instance();

    const std::string& name() const { return name_; }
    // Connection settings of the server's administrator and of the console's own account
    // (TLS verified against the generated authority), both pointed at the test database.
    db::ConnectParams adminParams() const;
    db::ConnectParams consoleParams() const;
    const std::string& caFile() const { return ca_; }

    // Statements on the administrator's connection; a failure fails the current test.
    void exec(const std::string& sql);
    Rows rows(const std::string& sql);
    std::string scalar(const std::string& sql);
    std::string quote(const std::string& value) { return admin_.quote(value); }
    db::Connection& admin() { return admin_; }

    void reset();      // empty what changed, restore the seeded rows
    void drop();       // at process exit

private:
    TestDb();
    void load();
    void forgetDroppedGrants();
    void dropInstallationAccounts();
    std::string name_, seedName_, ca_;
    db::ConnectParams adminBase_, consoleBase_;
    db::Connection admin_;
    std::vector<std::string> tables_, seeded_;
    bool loaded_ = false;
};

// Base fixture for tests that use the database: every test starts from a reset database.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { TestDb::instance().reset(); }
    TestDb& db() { return TestDb::instance(); }
    void exec(const std::string& sql) { db().exec(sql); }
    Rows rows(const std::string& sql) { return db().rows(sql); }
    std::string scalar(const std::string& sql) { return db().scalar(sql); }
    // The server drops a connection, as a restart or a time-out would; returns once the client
    // side sees it gone.
    void killConnection(const db::Connection& c);
    // The user of the live session a connection is bound to ("" when none), seen by the administrator.
    std::string boundUser(unsigned long connectionId);
};

// Result sets as rows of texts, for comparisons in tests.
Rows toRows(const db::ResultSet& rs);

}  // namespace gvb::test
