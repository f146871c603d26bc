#pragma once
// A small bank for the tests of stored routines and of the forms that sign in: the head bank, a chain
// of sub-banks four levels deep, a second branch, agencies, authorised installations and console
// users. Statements under test run on the console's own account, which may only SELECT and EXECUTE what
// the server grants it, and writes only on a connection signed in (signInAs).
#include "tests/support/Session.h"
#include "tests/support/TestDb.h"

#include <map>
#include <string>

namespace gvb::test {

// Rights strings of 100 characters: '1' at the given positions.
std::string rightsWith(std::initializer_list<int> positions);
std::string allRights(bool superUser);

class CoreDb : public DbTest {
protected:
    void SetUp() override;

    // The console's connection (opened on first use in each test).
    db::Connection& console();
    Rows consoleRows(const std::string& sql);
    std::string consoleScalar(const std::string& sql);
    // Runs a statement as the console; on failure returns the SQLSTATE and message ("45000: text").
    std::string consoleCall(const std::string& sql);
    std::string q(const std::string& value) { return db().quote(value); }
    // A statement on c as the console runs it: a function's statement (SELECT) again after a deadlock,
    // which undid all of it, at most TfrmData::kLockRetries more times after a short pause (a writer
    // that waited for a lock row is stopped by its snapshot check); a procedure's once.
    static bool executeAsConsole(db::Connection& c, const std::string& sql, std::vector<db::ResultSet>* rs = nullptr);

    // A user row written directly (fixture), with the password hashed by the server.
    void addUser(const std::string& bank, const std::string& login, const std::string& password,
                 const std::string& rights, char state = 'A', int diaCon = 999, int diaCargo = 999,
                 const std::string& configura = "0", const std::string& name = "");
    std::string hashOf(const std::string& password);
    // Signs conn in (a session bound to it) as a fixture user of a bank, at that bank's installation
    // (the shared console's for R11 and R2); the console's connection when conn is omitted.
    void signInAs(const std::string& bank, const std::string& login);
    void signInAs(db::Connection& conn, const std::string& bank, const std::string& login,
                  const std::string& token = "");
    static std::string tokenOf(const std::string& bank);
    void fixClock(const std::string& date, const std::string& time = "12:00:00");
    // Every session last used that many minutes ago: its sign-in and the last use on each connection.
    void idleSessions(int minutes);
    int auditCount(const std::string& like);

private:
    db::Connection console_;
    std::map<std::string, std::string> passwords_;   // "bank/login" -> password of the fixture users
    static std::map<std::string, std::string> hashes_;
};

}  // namespace gvb::test
