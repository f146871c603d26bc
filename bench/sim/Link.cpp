/*
 * Keeps one terminal's db::Connection working through server trouble. ensure opens or reopens it
 * with growing pauses, and read reruns a repeatable statement after a connection loss, lock wait
 * or deadlock. transaction sends its statements between START TRANSACTION and COMMIT, restarting
 * from the top on a retryable fault. When a COMMIT's answer is lost, the next try first runs the
 * caller's committed query and stops if that query finds the rows. Every reconnection, resend,
 * lookup, conflict, refusal and error is tallied in the shared Counters.
 */
#include "bench/sim/Link.h"

#include <chrono>
#include <thread>

namespace gvb::sim {

namespace {
constexpr int kTries = 30;
constexpr unsigned kDuplicateKey = 1062, kLockWait = 1205, kDeadlock = 1213;
// Attempt 0 waits 50 ms, attempt 3 waits 200 ms, and from attempt 9 on the wait stays at 500 ms.
void pause(int attempt) { std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50 * (attempt + 1), 500))); }
}  // namespace

void Link::countError() {
    ++n_.errors;
    n_.lastError = std::to_string(last_.number) + " " + last_.message;
}

void Link::conflict(const std::string& sql) {
    ++n_.lockConflicts;
    n_.lastConflict = std::to_string(last_.number) + " " + last_.message + " in: " + sql.substr(0, 80);
}

bool Link::ensure() {
    // A connection the server dropped while it sat idle is reopened instead of being used and
    // failing mid-statement.
    if (c_.isOpen() && !c_.goneWhileIdle()) return true;
    for (int i = 0; i < kTries; ++i) {
        if (c_.connect(params_)) {
            // opened_ makes only the connects after the first successful one count as
            // reconnections.
            if (opened_) ++n_.reconnects;
            opened_ = true;
            return true;
        }
        last_ = c_.lastError();
        // A configuration fault, or a server error (number below 2000) that is not a connection
        // loss, will not go away by retrying, so the loop stops at once.
        if (last_.isConfiguration() || (!last_.isConnectionLoss() && last_.number < 2000)) return false;   // refused
        pause(i);
    }
    return false;
}

bool Link::read(const std::string& sql, std::vector<db::ResultSet>* rs) {
    for (int i = 0; i < kTries; ++i) {
        if (!ensure()) return false;
        if (rs) rs->clear();
        if (c_.execute(sql, rs)) return true;
        last_ = c_.lastError();
        // Lock waits and deadlocks are tallied as conflicts and retried; any other error that is
        // not a connection loss ends the read.
        if (last_.number == kLockWait || last_.number == kDeadlock) conflict(sql);
        if (!last_.isConnectionLoss() && last_.number != kLockWait && last_.number != kDeadlock) {
            countError();
            return false;
        }
        // Closing makes the next ensure() reconnect instead of reusing the broken handle.
        if (last_.isConnectionLoss()) c_.close();
        pause(i);
    }
    countError();
    return false;
}

std::string Link::value(const std::string& sql, bool* ok) {
    std::vector<db::ResultSet> rs;
    const bool good = read(sql, &rs);
    if (ok) *ok = good;
    // A failed read, no result set, no row, no column or a NULL first cell all give "".
    if (!good || rs.empty() || rs[0].rows.empty() || rs[0].rows[0].empty() || !rs[0].rows[0][0]) return {};
    return *rs[0].rows[0][0];
}

Link::Tx Link::transaction(const std::vector<std::string>& statements, const std::string& committed,
                           std::uint64_t* affected) {
    // unknown is cleared once a lookup shows nothing was committed; everUnknown stays set, so a
    // later duplicate key can still be read as an earlier try's commit.
    bool unknown = false;   // an earlier commit was sent and its answer lost
    bool everUnknown = false;
    bool sentBefore = false;
    for (int i = 0; i < kTries; ++i) {
        if (i > 0) pause(i - 1);
        if (!ensure()) continue;
        if (unknown) {
            ++n_.lookedUp;
            bool ok = false;
            // If the lookup itself fails, the loop tries again without resending, so the
            // transaction is never sent twice while its fate is unknown.
            const std::string n = value(committed, &ok);
            if (!ok) continue;
            if (n != "0" && !n.empty()) return Tx::Done;   // the lost answer was a commit
            unknown = false;
        }
        if (sentBefore) ++n_.resent;
        sentBefore = true;
        std::uint64_t total = 0;
        bool broke = false;
        if (!c_.execute("START TRANSACTION")) {
            last_ = c_.lastError();
            c_.close();
            continue;
        }
        for (const auto& s : statements) {
            std::uint64_t rows = 0;
            if (c_.execute(s, nullptr, &rows)) {
                total += rows;
                continue;
            }
            last_ = c_.lastError();
            broke = true;
            if (last_.number == kLockWait || last_.number == kDeadlock) conflict(s);
            if (last_.isConnectionLoss()) {
                c_.close();   // the server rolls the open transaction back
            } else {
                c_.execute("ROLLBACK");
                // A duplicate key after a commit whose answer was lost means that earlier commit
                // wrote these rows.
                if (last_.number == kDuplicateKey && everUnknown) return Tx::Done;   // an earlier try committed
                // SQLSTATE '45000' is the server's own SIGNAL: a rule said no, so it counts as
                // refused, not as an error.
                if (last_.sqlstate == "45000") {
                    ++n_.refused;
                    n_.lastRefusal = last_.message;
                    return Tx::Refused;
                }
                // Lock waits and deadlocks fall through to the break and the whole transaction is
                // retried.
                if (last_.number != kLockWait && last_.number != kDeadlock) {
                    countError();
                    return Tx::Failed;
                }
            }
            break;
        }
        if (broke) continue;
        if (c_.execute("COMMIT")) {
            if (affected) *affected = total;
            return Tx::Done;
        }
        last_ = c_.lastError();
        // A commit that never left the client can simply be resent; one that may have arrived must
        // be looked up first.
        if (!last_.notSent()) unknown = everUnknown = true;   // it may have reached the server and committed
        c_.close();
    }
    countError();
    return Tx::Failed;
}

}  // namespace gvb::sim
