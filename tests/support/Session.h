#pragma once
// Signing a test's own database connection in, as the console does: b_ent_ban on that connection binds
// it to a session of the user (the server's writing routines refuse a connection without one).
#include "platform/base/Db.h"

#include <string>

namespace gvb::test {

// Runs the sign-in on conn and answers b_ent_ban's text ("X", "D", "B" or the rights string); a failed
// statement answers "" and fails the current test.
std::string openSession(db::Connection& conn, const std::string& user, const std::string& password,
                   const std::string& bank, const std::string& token);

// The same, for a test that needs the sign-in to succeed (fails the current test otherwise).
void mustOpenSession(db::Connection& conn, const std::string& user, const std::string& password,
                const std::string& bank, const std::string& token);

}  // namespace gvb::test
