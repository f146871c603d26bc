#pragma once
// One terminal connection that survives the server: a lost connection is reopened, a statement the
// client could not send is sent again, and a transaction whose commit was sent but not answered is
// looked up by its key before it is sent again, so nothing is lost or written twice.
#include "platform/base/Db.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gvb::sim {

struct Counters {
    long long reconnects = 0, resent = 0, lookedUp = 0, errors = 0;
    long long lockConflicts = 0;   // deadlocks and lock wait time-outs met (each retried, so not in errors)
    std::string lastConflict;      // the last one's text and the start of its statement
    long long refused = 0;         // transactions the server's rules refused ('45000'; not errors)
    std::string lastRefusal;       // the text of the last one
    std::string lastError;   // number and text of the last error counted
};

class Link {
public:
    Link(db::ConnectParams params, Counters& counters) : params_(std::move(params)), n_(counters) {}
    // Open (or reopen) the connection; false after several failed tries (lastError()).
    bool ensure();
    // A statement that changes nothing, or may safely run twice: run again after a reconnection.
    bool read(const std::string& sql, std::vector<db::ResultSet>* rs = nullptr);
    // The first cell of the first row of a read ("" when none); ok false when it failed.
    std::string value(const std::string& sql, bool* ok = nullptr);

    // Refused: the server's rules said no ('45000', e.g. a draw closed between the terminal's look and
    // its write); the transaction was rolled back, as a terminal tells its seller and goes on.
    enum class Tx { Done, Failed, Refused };
    // The statements as one transaction. `committed` is a SELECT answering a count: more than 0 once
    // the transaction's rows are in the database; it is asked whenever an earlier commit's outcome is
    // unknown. `affected`, when given, receives the sum of the statements' changed rows.
    Tx transaction(const std::vector<std::string>& statements, const std::string& committed,
                   std::uint64_t* affected = nullptr);

    std::string q(const std::string& v) const { return "'" + db::escapeLiteral(v) + "'"; }
    db::Connection& connection() { return c_; }
    const db::Error& lastError() const { return last_; }

private:
    void countError();
    void conflict(const std::string& sql);
    db::ConnectParams params_;
    Counters& n_;
    db::Connection c_;
    db::Error last_;
    bool opened_ = false;
};

}  // namespace gvb::sim
