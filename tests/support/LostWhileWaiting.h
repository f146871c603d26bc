#pragma once
// A call lost while it runs on the server: another session takes a lock (the `lock` statements, in a
// transaction it keeps open), the console's statement waits on it, and the console's connection
// `victim` is killed once that statement has waited a second. The lock is let go afterwards.
//
//   LostWhileWaiting lost(db().adminParams(), data->Loteria.threadId(),
//                         {"SELECT clave FROM bloqueos WHERE clave = 'acc:A1' FOR UPDATE"});
//   f.cmdAceptar->click();          // waits, then loses its connection
//   EXPECT_TRUE(lost.killed());
#include "platform/base/Db.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace gvb::test {

class LostWhileWaiting {
public:
    // Returns once the lock is held.
    LostWhileWaiting(const db::ConnectParams& admin, unsigned long victim, std::vector<std::string> lock);
    ~LostWhileWaiting();
    LostWhileWaiting(const LostWhileWaiting&) = delete;
    LostWhileWaiting& operator=(const LostWhileWaiting&) = delete;

    // Waits for the other session to end; true when it killed the connection.
    bool killed();

private:
    std::atomic<bool> locked_ = false, killed_ = false;
    std::thread thread_;
};

}  // namespace gvb::test
