#pragma once
// The configuration service: accepts consoles on TCP, runs the server side of the exchange with
// each on a thread of its own (every read limited in time, the whole session too), looks the
// machine up among the registered installations and answers with the encrypted account record.
// Every refusal closes the connection and leaves one log line; no secret is ever logged.
//
// Connections wait for their turn instead of being dropped: at most max_clients sessions run at
// once, and at most max_per_address of them for one client address, so that silent clients of one
// address hold no slot another address needs. Accepted connections beyond that wait in arrival
// order (at most max_waiting, max_waiting_per_address of one address; more are closed at once),
// each no longer than a whole session may last.
#include "configd/ServerSettings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace gvb::net {
class LineSocket;
}

namespace gvb::configd {

class ConfigServer {
public:
    using Log = std::function<void(const std::string&)>;

    ConfigServer(ServerSettings settings, Log log);
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Binds the listening socket; false with *error when it cannot, or when the account values
    // would not fit in one reply line.
    bool listen(std::string* error);
    unsigned port() const { return port_; }
    // Accepts and serves until stop(); returns once every session has ended.
    void serve();
    // Safe from a signal handler and from any thread.
    void stop();

private:
    struct Waiting {
        int fd;
        unsigned long id;
        std::string peer;
        std::chrono::steady_clock::time_point since;
    };

    void acceptAll();
    void dispatch();
    void expireWaiting();
    int pollTimeoutMs() const;
    void session(net::LineSocket& sock, unsigned long id, const std::string& peer);
    void sessionThread(int fd, unsigned long id, std::string peer);
    void wake();

    ServerSettings settings_;
    Log log_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    unsigned port_ = 0;
    std::atomic<bool> stopping_{false};
    std::chrono::milliseconds waitLimit_;
    // Owned by the thread in serve().
    std::deque<Waiting> waiting_;
    std::map<std::string, unsigned> waitingByPeer_;
    unsigned long nextId_ = 0;
    // Shared with the session threads.
    std::mutex mutex_;
    std::condition_variable idle_;
    unsigned active_ = 0;
    std::map<std::string, unsigned> activeByPeer_;
};

}  // namespace gvb::configd
