/*
 * The holding session runs on its own thread. It connects as admin, opens a transaction, runs the
 * lock statements, then sets locked_, which releases the constructor. It then polls the process
 * list until the victim has been in a query for at least a second, kills it, and rolls back.
 * killed() and the destructor both join the thread, so killed() blocks until that session has
 * ended.
 */
#include "tests/support/LostWhileWaiting.h"

#include <chrono>

namespace gvb::test {

LostWhileWaiting::LostWhileWaiting(const db::ConnectParams& admin, unsigned long victim, std::vector<std::string> lock) {
    thread_ = std::thread([this, admin, victim, lock = std::move(lock)] {
        db::Connection c;
        if (!c.connect(admin)) {
            // locked_ is still set on a failed connect, so the constructor's wait ends; killed()
            // then reports false.
            locked_ = true;
            return;
        }
        c.execute("START TRANSACTION");
        for (const std::string& s : lock) c.execute(s);
        locked_ = true;
        // The loop ends after 2000 polls or once KILL succeeds, sleeping 5 ms between polls that
        // find nothing.
        for (int i = 0; i < 2000 && !killed_; ++i) {
            std::vector<db::ResultSet> rs;
            c.execute("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(victim) +
                          " AND COMMAND = 'Query' AND TIME >= 1",
                      &rs);
            if (!rs.empty() && rs[0].rows[0][0] != std::string("0")) killed_ = c.execute("KILL " + std::to_string(victim));
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        c.execute("ROLLBACK");
    });
    while (!locked_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LostWhileWaiting::~LostWhileWaiting() {
    if (thread_.joinable()) thread_.join();
}

bool LostWhileWaiting::killed() {
    if (thread_.joinable()) thread_.join();
    return killed_;
}

}  // namespace gvb::test
